#include "standard_error_capture.h"
#include "test_files.h"

#include "app/qt/settings_entries.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{

QStringList everything_in(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                  QDir::System);
}

// Whether a settings file is there before the start, and what the entries then show.
void add_stored_rows()
{
    QTest::addColumn<QByteArray>("stored"); // null: no settings file
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");

    QTest::newRow("no settings file") << QByteArray() << "1"
                                      << "0";
    QTest::newRow("settings file") << QByteArray("time=120") << "0"
                                   << "2";
}

// Holds only for a user other than root, who may write anywhere.
bool make_folder_read_only(const QString &folder)
{
    return QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
}

bool is_root()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

#ifdef Q_OS_LINUX
// A small file system of its own on a folder, taken down again at the end. Root can write into
// read-only folders and files, but not into a read-only or full file system. ramfs in place of
// tmpfs has no access control lists, extended attributes or chattr flags.
class small_file_system
{
  public:
    small_file_system(const QString &folder, const char *size, const char *type = "tmpfs")
        : folder(QFile::encodeName(folder)),
          mounted(::mount(type, this->folder.constData(), type, MS_NOSUID | MS_NODEV, size) == 0)
    {
    }
    ~small_file_system()
    {
        if (mounted)
            ::umount2(folder.constData(), MNT_DETACH);
    }
    small_file_system(const small_file_system &) = delete;
    small_file_system &operator=(const small_file_system &) = delete;

    bool is_mounted() const { return mounted; }

    bool make_read_only()
    {
        return ::mount(nullptr, folder.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

    // Fills what is left with one file, until the system refuses another byte.
    bool fill(const QString &filler)
    {
        const int file = ::open(QFile::encodeName(filler).constData(), O_WRONLY | O_CREAT, 0600);
        if (file < 0)
            return false;
        const QByteArray block(4096, 'x');
        while (::write(file, block.constData(), block.size()) > 0) {
        }
        while (::write(file, block.constData(), 1) > 0) {
        }
        return ::close(file) == 0;
    }

  private:
    QByteArray folder;
    bool mounted;
};
#endif

} // namespace

// The settings file in a folder that cannot be written and on a full disk: the program starts with
// what it can read, a failing save is not shown, the count runs, and nothing is left half written.
class test_settings_disk_faults : public QObject
{
    Q_OBJECT

  private slots:
    void init();

    void folder_that_cannot_be_written_data();
    void folder_that_cannot_be_written();
    void full_file_system_data();
    void full_file_system();
    void file_system_without_access_control_lists();

  private:
    QString settings_path() const { return folder.filePath(QStringLiteral("关机.txt")); }
    void start_and_set(const QString &hours, const QString &minutes);

    std::unique_ptr<QTemporaryDir> work;
    QDir folder;
    QLineEdit entry_1;
    QLineEdit entry_2;
    QLineEdit entry_3;
};

void test_settings_disk_faults::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    folder.setPath(work->filePath(QStringLiteral("disk")));
    QVERIFY(QDir().mkpath(folder.path()));
}

// Starts as the program does, then sets 5 minutes: the entries show what could be read and the
// status line the new count.
void test_settings_disk_faults::start_and_set(const QString &hours, const QString &minutes)
{
    prefill_entries(&entry_1, &entry_2, settings_path());
    QCOMPARE(entry_1.text(), hours);
    QCOMPARE(entry_2.text(), minutes);

    entry_1.setText(QStringLiteral("0"));
    entry_2.setText(QStringLiteral("5"));
    on_set_clicked(&entry_1, &entry_2, &entry_3, settings_path());
    QCOMPARE(entry_3.text(), QStringLiteral("300秒后关机"));
}

void test_settings_disk_faults::folder_that_cannot_be_written_data()
{
    add_stored_rows();
}

void test_settings_disk_faults::folder_that_cannot_be_written()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);

#ifdef Q_OS_LINUX
    std::unique_ptr<small_file_system> disk;
    if (is_root()) {
        disk = std::make_unique<small_file_system>(folder.path(), "size=64k");
        if (!disk->is_mounted())
            QSKIP("root can write any folder, and this one may not mount a file system to stop it");
    }
    const auto make_unwritable = [&] {
        return disk ? disk->make_read_only() : make_folder_read_only(folder.path());
    };
#else
    if (is_root())
        QSKIP("root can write any folder");
    const auto make_unwritable = [&] { return make_folder_read_only(folder.path()); };
#endif
    if (!stored.isNull())
        write_file(settings_path(), stored);
    QVERIFY(make_unwritable());
    const QStringList before = everything_in(folder.path());

    start_and_set(hours, minutes);
    QCOMPARE(everything_in(folder.path()), before);
    if (!stored.isNull())
        QCOMPARE(contents(settings_path()), stored);
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void test_settings_disk_faults::full_file_system_data()
{
    add_stored_rows();
}

void test_settings_disk_faults::full_file_system()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);

#ifdef Q_OS_LINUX
    if (!is_root())
        QSKIP("only root can mount the small file system to fill");
    small_file_system disk(folder.path(), "size=64k");
    if (!disk.is_mounted())
        QSKIP("this machine does not let root mount a file system");
    if (!stored.isNull())
        write_file(settings_path(), stored);
    QVERIFY(disk.fill(folder.filePath(QStringLiteral("filler"))));
    const QStringList before = everything_in(folder.path());

    start_and_set(hours, minutes);
    // Neither the start nor the set left an empty file or a temporary one.
    QCOMPARE(everything_in(folder.path()), before);
    if (!stored.isNull())
        QCOMPARE(contents(settings_path()), stored);
#else
    QSKIP("a small file system to fill is made on Linux only");
#endif
}

// Where the file system knows nothing of access control lists, attributes or flags, a save keeps
// the mode and says nothing.
void test_settings_disk_faults::file_system_without_access_control_lists()
{
#ifdef Q_OS_LINUX
    if (!is_root())
        QSKIP("only root can mount a file system without access control lists");
    small_file_system disk(folder.path(), "", "ramfs");
    if (!disk.is_mounted())
        QSKIP("this machine does not let root mount a file system");
    write_file(settings_path(), "time=120");
    QVERIFY(::chmod(QFile::encodeName(settings_path()).constData(), 0640) == 0);
    const QFile::Permissions before = QFile::permissions(settings_path());
    QTemporaryDir elsewhere;
    standard_error_capture standard_error(elsewhere.filePath(QStringLiteral("stderr")));

    start_and_set(QStringLiteral("0"), QStringLiteral("2"));
    QCOMPARE(standard_error.written(), QByteArray());
    QCOMPARE(contents(settings_path()), QByteArray("time=300"));
    QCOMPARE(QFile::permissions(settings_path()), before);
    QCOMPARE(everything_in(folder.path()), QStringList{"关机.txt"});
#else
    QSKIP("a file system of its own is mounted on Linux only");
#endif
}

QTEST_MAIN(test_settings_disk_faults)
#include "test_settings_disk_faults.moc"
