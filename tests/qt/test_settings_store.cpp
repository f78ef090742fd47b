/*
 * Checks how a settings file is read into the entries by prefill_entries and written by
 * save_settings and on_set_clicked, and what each call leaves on disk. A typical test puts
 * something at settings_path() in the temporary folder that init has just made, records its state,
 * makes one call and compares the state afterwards. Tables of rows from the _data functions feed
 * the tests of the same name. Tests of a refused save mostly catch standard error as well, to
 * compare the message. Several tests end in QSKIP where the platform, the user or the file system
 * cannot set up the case.
 */
#include "standard_error_capture.h"
#include "test_files.h"

#include "app/qt/settings_entries.h"
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <cstdio>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <QProcess>
#include <linux/fs.h>
#include <optional>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#endif

namespace
{

// What lies at a path, link target included, so a test can tell that it is left as it was.
QString what_lies_at(const QString &path)
{
    // QFileInfo follows a link for exists, isFile and isDir, but isSymLink and symLinkTarget speak
    // of the link itself. A link to nowhere therefore reads as not existing yet still a link, and
    // a named pipe as existing but neither file nor folder. Nothing is opened, so a pipe cannot
    // block here.
    const QFileInfo info(path);
    return QStringLiteral("exists %1, link %2 to '%3', file %4, folder %5")
        .arg(info.exists())
        .arg(info.isSymLink())
        .arg(info.symLinkTarget())
        .arg(info.isFile())
        .arg(info.isDir());
}

#ifdef Q_OS_UNIX
// The kind of thing at a path, a link itself rather than what it leads to.
mode_t kind_at(const QString &path)
{
    struct stat status {
    };
    // S_IFMT drops the permission bits, so the result compares directly with S_IFREG or S_IFLNK.
    // When lstat fails the result is 0, which equals neither of them.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

#endif

#ifdef Q_OS_UNIX
// A file's owner, group and permissions, and its content.
struct file_state {
    uid_t owner;
    gid_t group;
    // Permission bits with set-user-ID, set-group-ID and sticky, as state_of masks them with
    // 07777. The file type is not part of it, so tests that care about the type ask kind_at.
    mode_t mode;
    QByteArray content;

    bool operator==(const file_state &other) const
    {
        return owner == other.owner && group == other.group && mode == other.mode &&
               content == other.content;
    }
};

// QCOMPARE finds this overload through the argument's namespace and prints both sides with it when
// they differ. Qt Test frees the text with delete[], so it has to come from qstrdup. The mode is
// shown as four octal digits, e.g. 0640.
char *toString(const file_state &state)
{
    return qstrdup(QStringLiteral("owner %1, group %2, mode %3, '%4'")
                       .arg(state.owner)
                       .arg(state.group)
                       .arg(state.mode, 4, 8, QLatin1Char('0'))
                       .arg(QString::fromUtf8(state.content))
                       .toUtf8()
                       .constData());
}

// Follows links: for a settings name that is a link, this is the state of the file at its far end.
file_state state_of(const QString &path)
{
    struct stat status {
    };
    ::stat(QFile::encodeName(path).constData(), &status);
    // The content is the marker from contents() when this user may not read the file, as with mode
    // 0000 for an ordinary user. Two such states then compare by owner, group and mode.
    return {status.st_uid, status.st_gid, status.st_mode & 07777, contents(path)};
}

// A user and a group that no account on this machine has: another user, as far as files go.
uid_t another_user()
{
    // Counts upwards until getpwuid finds no account: were 54321 and 54322 both taken, the result
    // would be 54323. Callers use the same number as a group.
    uid_t id = 54321;
    while (::getpwuid(id))
        ++id;
    return id;
}

// Gives a file, or a link itself, to another owner; false where this process may not.
bool give(const QString &path, uid_t owner, gid_t group)
{
    // lchown does not follow a link, so the tests can change who owns a link while its far end
    // keeps its owner. chown would change the far end instead.
    return ::lchown(QFile::encodeName(path).constData(), owner, group) == 0;
}

// chmod is not subject to the umask, so the file gets exactly the mode asked for, whatever mode
// write_file created it with. It follows links, so callers pass the file itself.
bool set_mode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// What a failed save says on standard error: exactly one line, naming the file and the reason.
bool says_once(const QByteArray &said, const QString &path, const QByteArray &reason)
{
    // Compares the whole output, so a second line or any extra word fails too. The path expected
    // is the one the save was given, even when the obstacle lies at the far end of a link.
    return said == "shutdown-timer: Cannot save settings file " + QFile::encodeName(path) + ": " +
                       reason + "\n";
}
#endif

#ifdef Q_OS_LINUX
// What one of the system's tools, such as getfacl, prints; none when it fails or is missing.
std::optional<QByteArray> run_tool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // waitForFinished also returns false when the tool could not be started, which is how a
    // missing tool ends up as no value. The exit code means something only after a normal exit, so
    // the exit status is tested first.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// The chattr flags of a file, or none where its file system has none.
std::optional<int> flags_of(const QString &path)
{
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The && keeps ioctl from being called on a failed open. A refused ioctl is what tells a file
    // system without flags from a file whose flags are 0.
    const bool read = file >= 0 && ::ioctl(file, FS_IOC_GETFLAGS, &flags) == 0;
    if (file >= 0)
        ::close(file);
    return read ? std::optional<int>(flags) : std::nullopt;
}

bool set_flags(const QString &path, int flags)
{
    // Opened for reading, which is enough for this ioctl and is still allowed on an immutable
    // file. Opening for writing would fail there, and the flag could not be taken off again.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // The call replaces the whole set of flags instead of adding to it. Callers therefore pass the
    // flags read before, with the new ones or-ed in, and pass the old value alone to undo the
    // change.
    const bool set = file >= 0 && ::ioctl(file, FS_IOC_SETFLAGS, &flags) == 0;
    if (file >= 0)
        ::close(file);
    return set;
}
#endif

} // namespace

class test_settings_store : public QObject
{
    Q_OBJECT

  private slots:
    void init();

    // Qt Test runs the slots in the order they are declared. A slot ending in _data is not a test
    // of its own: it builds the rows for the slot it is named after, which then runs once for each
    // row.
    void first_start_creates_the_file();
    void stored_duration_prefills_the_entries_data();
    void stored_duration_prefills_the_entries();
    void unusable_file_gives_one_hour_and_stays_data();
    void unusable_file_gives_one_hour_and_stays();
    void no_plain_file_gives_one_hour_and_stays_data();
    void no_plain_file_gives_one_hour_and_stays();
    void settings_name_taken_by_a_folder();
    void settings_folder_missing();
    void set_writes_the_count_and_the_file_data();
    void set_writes_the_count_and_the_file();
    void save_replaces_the_whole_file();
    void failing_save_keeps_the_count_and_the_old_file();
    void save_replaces_only_a_plain_file_data();
    void save_replaces_only_a_plain_file();
    void save_follows_only_links_of_the_user_or_root_data();
    void save_follows_only_links_of_the_user_or_root();
    void replaced_file_keeps_its_owner_group_and_mode_data();
    void replaced_file_keeps_its_owner_group_and_mode();
    void read_only_file_is_left_as_it_is_data();
    void read_only_file_is_left_as_it_is();
    void replaced_file_keeps_its_access_control_list_and_attributes();
    void immutable_file_is_left_as_it_is();

  private:
    // Depends on the folder that init made for the current row, so it must not be called before
    // init has run.
    QString settings_path() const { return work->filePath(QStringLiteral("关机.txt")); }

    // Assigning a new folder in init destroys the previous one, which removes it with its content.
    // A test must therefore leave nothing behind that cannot be deleted.
    std::unique_ptr<QTemporaryDir> work;
    // The tests pass entry_1 as the hours, entry_2 as the minutes and entry_3 as the status line.
    // They live as long as the test object, so their texts would carry over from one row to the
    // next without the reset in init.
    QLineEdit entry_1;
    QLineEdit entry_2;
    QLineEdit entry_3;
};

// Qt Test calls this before every test function and again before each row of its data.
void test_settings_store::init()
{
    work = std::make_unique<QTemporaryDir>();
    QVERIFY(work->isValid());
    // A text that no test expects, so a call that forgets to fill an entry fails the comparison
    // instead of passing on what an earlier row left there.
    for (QLineEdit *entry : {&entry_1, &entry_2, &entry_3})
        entry->setText(QStringLiteral("untouched"));
}

void test_settings_store::first_start_creates_the_file()
{
    // Nothing lies at the path yet. This is the case where the pre-fill also writes: the default
    // of 3600 seconds goes into the file and shows as 1 hour and 0 minutes.
    prefill_entries(&entry_1, &entry_2, settings_path());
    QCOMPARE(contents(settings_path()), QByteArray("time=3600"));
    QCOMPARE(entry_1.text(), QStringLiteral("1"));
    QCOMPARE(entry_2.text(), QStringLiteral("0"));
}

void test_settings_store::stored_duration_prefills_the_entries_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");

    QTest::newRow("one minute") << QByteArray("time=60") << "0"
                                << "1";
    // 119 seconds are 1 minute and 59 seconds; the entries have no place for the 59, and they are
    // not rounded up to a second minute.
    QTest::newRow("seconds dropped") << QByteArray("time=119") << "0"
                                     << "1";
    // Hours are rounded down, so the minutes stay between 0 and 59: -60 is -1 * 3600 + 3540, and
    // 3540 seconds are 59 minutes.
    QTest::newRow("minus one minute") << QByteArray("time=-60") << "-1"
                                      << "59";
    QTest::newRow("minus one hour") << QByteArray("time=-3600") << "-1"
                                    << "0";
    // Read as they stand, though set gives no count for them.
    QTest::newRow("zero") << QByteArray("time=0") << "0"
                          << "0";
    // -5 is -1 * 3600 + 3595, and 3595 / 60 gives 59 with the seconds dropped, so the entries show
    // the same as for -60.
    QTest::newRow("five seconds below zero") << QByteArray("time=-5") << "-1"
                                             << "59";
    QTest::newRow("no key") << QByteArray("120") << "0"
                            << "2";
    QTest::newRow("line end") << QByteArray("time=120\n") << "0"
                              << "2";
    QTest::newRow("spaces around") << QByteArray("  time=120  ") << "0"
                                   << "2";
    // The last key counts: 600 seconds are 10 minutes, while the first key's 1 second would show
    // as 0 and 0.
    QTest::newRow("two keys") << QByteArray("time=1 time=600") << "0"
                              << "10";
    // Hours do not wrap at a day: 131400 is 36 * 3600 + 1800, hence 36 and 30.
    QTest::newRow("a day and a half") << QByteArray("time=131400") << "36"
                                      << "30";
    // As Windows Notepad saves "Unicode" and "Unicode big endian" text.
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        const QByteArray name = QStringConverter::nameForEncoding(encoding);
        for (const QString &text : {QStringLiteral("time=5400"), QStringLiteral("time=5400\r\n")}) {
            // An encoder writes the byte order mark once, at the start of its output, so each row
            // needs a new one. 5400 seconds are 1 hour and 30 minutes in either byte order.
            QStringEncoder with_mark(encoding, QStringConverter::Flag::WriteBom);
            QTest::newRow(name + (text.endsWith(u'\n') ? ", CRLF" : ""))
                << QByteArray(with_mark(text)) << "1"
                << "30";
        }
    }
}

void test_settings_store::stored_duration_prefills_the_entries()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);

    write_file(settings_path(), text);
    prefill_entries(&entry_1, &entry_2, settings_path());
    QCOMPARE(entry_1.text(), hours);
    QCOMPARE(entry_2.text(), minutes);
    // Reading must not rewrite a usable file, not even to tidy it: "time=119" keeps its dropped
    // seconds, and a UTF-16 file keeps its encoding.
    QCOMPARE(contents(settings_path()), text);
}

void test_settings_store::unusable_file_gives_one_hour_and_stays_data()
{
    QTest::addColumn<QByteArray>("text");

    // This row still writes a file, of zero bytes. Unlike a missing file, which the first start
    // creates, an empty one has to stay empty.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("key alone") << QByteArray("time=");
    QTest::newRow("unit") << QByteArray("time=1h");
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01", 4);
    // Read whole, a file of 1 GiB took 24 s and 6 GB of memory before the window appeared.
    QTest::newRow("far larger than a settings file") << QByteArray(1 << 20, ' ') + "time=60";
}

void test_settings_store::unusable_file_gives_one_hour_and_stays()
{
    QFETCH(QByteArray, text);

    write_file(settings_path(), text);
    prefill_entries(&entry_1, &entry_2, settings_path());
    // The row with 1048576 spaces before "time=60" would show 0 and 1 if it were parsed, so 1 and
    // 0 tell that the file was turned down.
    QCOMPARE(entry_1.text(), QStringLiteral("1"));
    QCOMPARE(entry_2.text(), QStringLiteral("0"));
    QCOMPARE(contents(settings_path()), text);
}

void test_settings_store::no_plain_file_gives_one_hour_and_stays_data()
{
    // Either "pipe" or the target of a link: a target starting with a slash is used as it stands,
    // any other lies in the temporary folder.
    QTest::addColumn<QString>("kind");

    // Opening a named pipe waited for a writer that never came, so the window never appeared.
    QTest::newRow("named pipe") << "pipe";
    // Reading a link to a device that never ends used up the memory.
    QTest::newRow("link to an endless device") << "/dev/zero";
    // The folder "gone" does not exist either, so writing through the link could not create the
    // file.
    QTest::newRow("link to nowhere") << "gone/关机.txt";
}

void test_settings_store::no_plain_file_gives_one_hour_and_stays()
{
    QFETCH(QString, kind);
#ifdef Q_OS_UNIX
    if (kind == QStringLiteral("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(settings_path()).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(kind.startsWith(u'/') ? kind : work->filePath(kind), settings_path()));
#else
    QSKIP("named pipes and links to devices are Unix ones");
#endif
    // Compared through what_lies_at and not contents(), because reading would block on the pipe
    // and never end on the device.
    const QString before = what_lies_at(settings_path());

    prefill_entries(&entry_1, &entry_2, settings_path());
    QCOMPARE(entry_1.text(), QStringLiteral("1"));
    QCOMPARE(entry_2.text(), QStringLiteral("0"));
    QCOMPARE(what_lies_at(settings_path()), before);
}

void test_settings_store::settings_name_taken_by_a_folder()
{
    QVERIFY(QDir().mkpath(settings_path()));
    prefill_entries(&entry_1, &entry_2, settings_path());
    QCOMPARE(entry_1.text(), QStringLiteral("1"));
    QCOMPARE(entry_2.text(), QStringLiteral("0"));
    QVERIFY(QFileInfo(settings_path()).isDir());
}

void test_settings_store::settings_folder_missing()
{
    const QString path = work->filePath(QStringLiteral("gone/关机.txt"));
    prefill_entries(&entry_1, &entry_2, path);
    QCOMPARE(entry_1.text(), QStringLiteral("1"));
    QCOMPARE(entry_2.text(), QStringLiteral("0"));
    // A first start creates the file but not the folders above it. The entries get their default
    // even though nothing could be saved.
    QVERIFY(!QFileInfo::exists(work->filePath(QStringLiteral("gone"))));
}

void test_settings_store::set_writes_the_count_and_the_file_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    // The count is what the status line shows after the click and saved is the file's content. The
    // last two columns are what a later start reads back, which may differ from what was typed.
    QTest::addColumn<QString>("count");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("prefilled_hours");
    QTest::addColumn<QString>("prefilled_minutes");

    QTest::newRow("one hour") << "1"
                              << "0"
                              << "3600秒后关机" << QByteArray("time=3600") << "1"
                              << "0";
    QTest::newRow("hours empty") << ""
                                 << "10"
                                 << "600秒后关机" << QByteArray("time=600") << "0"
                                 << "10";
    // The duration is stored, not the entries: 0 and 60 become 3600 seconds, and the next start
    // shows them as 1 and 0.
    QTest::newRow("sixty minutes") << "0"
                                   << "60"
                                   << "3600秒后关机" << QByteArray("time=3600") << "1"
                                   << "0";
    QTest::newRow("letters") << "abc"
                             << "5"
                             << "300秒后关机" << QByteArray("time=300") << "0"
                             << "5";
    // The full-width digit counts as 2, and the empty minutes as 0: 2 * 3600 = 7200.
    QTest::newRow("full-width hours") << "\uff12"
                                      << ""
                                      << "7200秒后关机" << QByteArray("time=7200") << "2"
                                      << "0";

    // Entries that give no time start no count, and the file keeps the duration set before.
    const QByteArray before("time=5400");
    QTest::newRow("both empty") << ""
                                << ""
                                << "xx秒后关机" << before << "1"
                                << "30";
    QTest::newRow("both zero") << "0"
                               << "0"
                               << "xx秒后关机" << before << "1"
                               << "30";
    QTest::newRow("words") << "one"
                           << ""
                           << "xx秒后关机" << before << "1"
                           << "30";
    QTest::newRow("negative hours") << "-1"
                                    << "0"
                                    << "xx秒后关机" << before << "1"
                                    << "30";
    // These entries give -1 * 3600 + 59 * 60 = -60, which is below zero. What the pre-fill shows
    // for a negative duration is thus refused when it is set unchanged.
    QTest::newRow("pre-filled from time=-5") << "-1"
                                             << "59"
                                             << "xx秒后关机" << before << "1"
                                             << "30";
}

// The set button writes the count and the file, and the next start pre-fills the same duration.
void test_settings_store::set_writes_the_count_and_the_file()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, count);
    QFETCH(QByteArray, saved);
    QFETCH(QString, prefilled_hours);
    QFETCH(QString, prefilled_minutes);

    // None of the rows that start a count comes to 5400 seconds, so a file still holding this
    // value was not written by the click.
    write_file(settings_path(), "time=5400");
    entry_1.setText(hours);
    entry_2.setText(minutes);
    on_set_clicked(&entry_1, &entry_2, &entry_3, settings_path());
    QCOMPARE(entry_3.text(), count);
    QCOMPARE(contents(settings_path()), saved);
    // The click leaves the entries as typed, "abc" and an empty text included.
    QCOMPARE(entry_1.text(), hours);
    QCOMPARE(entry_2.text(), minutes);

    QLineEdit next_hours;
    QLineEdit next_minutes;
    prefill_entries(&next_hours, &next_minutes, settings_path());
    QCOMPARE(next_hours.text(), prefilled_hours);
    QCOMPARE(next_minutes.text(), prefilled_minutes);
}

void test_settings_store::save_replaces_the_whole_file()
{
    // The old text is much longer than "time=5". Writing over it without cutting it off would
    // leave a tail that the comparison catches.
    write_file(settings_path(), "time=123456789\nsomething else\n");
    QVERIFY(save_settings(settings_path().toStdU16String(), 5));
    QCOMPARE(contents(settings_path()), QByteArray("time=5"));
    // Hidden files are listed too, so a temporary file left by the save would show up.
    QCOMPARE(QDir(work->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"关机.txt"});
}

void test_settings_store::failing_save_keeps_the_count_and_the_old_file()
{
    // A folder where the file should be cannot be replaced, whoever runs the test.
    QVERIFY(QDir().mkpath(settings_path()));
    // The file inside keeps the folder from being empty, and its content shows later that nothing
    // in there was touched.
    write_file(QDir(settings_path()).filePath(QStringLiteral("inside")), "kept");
    QVERIFY(!save_settings(settings_path().toStdU16String(), 60));

    entry_1.setText(QStringLiteral("0"));
    entry_2.setText(QStringLiteral("2"));
    on_set_clicked(&entry_1, &entry_2, &entry_3, settings_path());
    QCOMPARE(entry_3.text(), QStringLiteral("120秒后关机"));
    QVERIFY(QFileInfo(settings_path()).isDir());
    QCOMPARE(contents(QDir(settings_path()).filePath(QStringLiteral("inside"))),
             QByteArray("kept"));
    QCOMPARE(QDir(work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"关机.txt"});
}

void test_settings_store::save_replaces_only_a_plain_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("linked");

    QTest::newRow("link to a plain file") << "file" << true;
    // A link to a device made the device a plain file holding the duration.
    QTest::newRow("link to a character device") << "device" << true;
    QTest::newRow("link to a named pipe") << "pipe" << true;
    QTest::newRow("link to a folder") << "folder" << true;
    QTest::newRow("named pipe under the settings name") << "pipe" << false;
}

// A save through a link replaces the plain file at its far end and keeps the link. Anything else,
// there or under the settings name itself, is left as it is, and the failed save says so in one
// line on standard error.
void test_settings_store::save_replaces_only_a_plain_file()
{
#ifdef Q_OS_LINUX
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    // Without a link, the pipe itself takes the settings name, and the far end and the settings
    // path are the same.
    const QString far_end = linked ? work->filePath(QStringLiteral("far")) : settings_path();
    const QByteArray native = QFile::encodeName(far_end);
    if (kind == QStringLiteral("file")) {
        write_file(far_end, "time=1");
    } else if (kind == QStringLiteral("device")) {
        if (geteuid() != 0)
            QSKIP("making a character device takes root");
        QCOMPARE(::mknod(native.constData(), S_IFCHR | 0600, makedev(1, 5)), 0);
    } else if (kind == QStringLiteral("pipe")) {
        QCOMPARE(mkfifo(native.constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkpath(far_end));
    }
    if (linked)
        QVERIFY(QFile::link(far_end, settings_path()));
    // QDir::System is needed for the list to include pipes and devices. The same filter is used
    // after the save, so a file added or lost shows as a difference.
    const QStringList names =
        QDir(work->path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden);
    const mode_t far_kind = kind_at(far_end);

    // The captured output goes to a folder of its own; in the work folder it would appear in the
    // list of names.
    QTemporaryDir elsewhere;
    standard_error_capture standard_error(elsewhere.filePath(QStringLiteral("stderr")));
    const bool saved = save_settings(settings_path().toStdU16String(), 60);
    const QByteArray said = standard_error.written();

    QCOMPARE(kind_at(far_end), far_kind);
    if (linked)
        QCOMPARE(kind_at(settings_path()), mode_t(S_IFLNK));
    QCOMPARE(QDir(work->path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
             names);
    if (kind == QStringLiteral("file")) {
        QVERIFY(saved);
        QCOMPARE(contents(far_end), QByteArray("time=60"));
        QCOMPARE(said, QByteArray());
    } else {
        QVERIFY(!saved);
        // The reason after the path is left open here, unlike in says_once. The checks ask for the
        // opening words and for a single newline, at the end.
        QVERIFY2(said.startsWith("shutdown-timer: Cannot save settings file " +
                                 QFile::encodeName(settings_path())) &&
                     said.count('\n') == 1 && said.endsWith('\n'),
                 said.constData());
    }
#else
    QSKIP("devices, named pipes and the links to them are Linux ones here");
#endif
}

void test_settings_store::save_follows_only_links_of_the_user_or_root_data()
{
    QTest::addColumn<bool>("others_link");
    QTest::addColumn<bool>("others_file");
    QTest::addColumn<bool>("through_others_link");

    QTest::newRow("the user's link to the user's file") << false << false << false;
    QTest::newRow("the user's link to another user's file") << false << true << false;
    // Root saved through a link that another user had planted, to a file like /etc/shadow: the
    // file was replaced, and its group lost.
    QTest::newRow("another user's link to a system file") << true << false << false;
    QTest::newRow("the user's link to another user's link") << false << false << true;
}

// A link made by another user is not followed: the save fails with one line, and nothing is
// written or made, there or at the link's far end. The user's own links go on working.
void test_settings_store::save_follows_only_links_of_the_user_or_root()
{
#ifdef Q_OS_UNIX
    QFETCH(bool, others_link);
    QFETCH(bool, others_file);
    QFETCH(bool, through_others_link);
    const uid_t other = another_user();
    QTemporaryDir system;
    const QString far_end = system.filePath(QStringLiteral("shadow"));
    write_file(far_end, "secret");
    QVERIFY(set_mode(far_end, 0640));
    // With others_file the change of owner must succeed, or the row is skipped. Otherwise only the
    // group changes, and a refusal is accepted: an ordinary user may not hand a file to any group,
    // and the state recorded below holds whichever group it ended up with.
    if (!give(far_end, others_file ? other : ::geteuid(), others_file ? other : 42) && others_file)
        QSKIP("giving a file to another user takes root");
    QString leads_to = far_end;
    if (through_others_link) {
        leads_to = system.filePath(QStringLiteral("planted"));
        QVERIFY(QFile::link(far_end, leads_to));
        QVERIFY(give(leads_to, other, other));
    }
    QVERIFY(QFile::link(leads_to, settings_path()));
    if (others_link && !give(settings_path(), other, other))
        QSKIP("giving a link to another user takes root");
    // One link of another user on the way is enough to stop the save, be it the settings name or a
    // later link. Who owns the file at the end does not count, as the second row shows.
    const bool trusted = !others_link && !through_others_link;
    const file_state before = state_of(far_end);
    const QStringList folders_before =
        QDir(work->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden) +
        QDir(system.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden);

    QTemporaryDir elsewhere;
    standard_error_capture standard_error(elsewhere.filePath(QStringLiteral("stderr")));
    const bool saved = save_settings(settings_path().toStdU16String(), 300);
    const QByteArray said = standard_error.written();

    QCOMPARE(saved, trusted);
    // The link has to stay a link in both outcomes: a save that replaced the settings name would
    // leave a plain file here and the far end unchanged.
    QCOMPARE(kind_at(settings_path()), mode_t(S_IFLNK));
    QCOMPARE(QDir(work->path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden) +
                 QDir(system.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden),
             folders_before);
    if (trusted) {
        QCOMPARE(state_of(far_end),
                 (file_state{before.owner, before.group, before.mode, "time=300"}));
        QCOMPARE(said, QByteArray());
    } else {
        QCOMPARE(state_of(far_end), before);
        QVERIFY2(says_once(said, settings_path(), "A link made by another user"), said.constData());
    }
#else
    QSKIP("owners of links are Unix ones");
#endif
}

void test_settings_store::replaced_file_keeps_its_owner_group_and_mode_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<bool>("others");

    QTest::newRow("private") << mode_t(0600) << false;
    QTest::newRow("for the group to write") << mode_t(0664) << false;
    // Root saving in a user's folder left the file root's.
    QTest::newRow("another user's, for the group to read") << mode_t(0640) << true;
}

void test_settings_store::replaced_file_keeps_its_owner_group_and_mode()
{
#ifdef Q_OS_UNIX
    QFETCH(mode_t, mode);
    QFETCH(bool, others);
    write_file(settings_path(), "time=60");
    QVERIFY(set_mode(settings_path(), mode));
    const uid_t other = another_user();
    if (others && !give(settings_path(), other, other))
        QSKIP("giving a file to another user takes root");
    // Taken after the mode and the owner are set, so the comparison uses what the file system
    // really holds and not what was asked for.
    const file_state before = state_of(settings_path());

    QVERIFY(save_settings(settings_path().toStdU16String(), 7200));
    QCOMPARE(state_of(settings_path()),
             (file_state{before.owner, before.group, before.mode, "time=7200"}));
    QCOMPARE(kind_at(settings_path()), mode_t(S_IFREG));
#else
    QSKIP("owners and modes are Unix ones");
#endif
}

void test_settings_store::read_only_file_is_left_as_it_is_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<bool>("linked");
    // Whether the save must refuse. It depends on the write bits of all three classes: 0444 has
    // none, while 0464 has the group's.
    QTest::addColumn<bool>("read_only");

    // Replaced by a new file holding the new duration, though root ran it.
    QTest::newRow("read-only for all") << mode_t(0444) << false << true;
    QTest::newRow("readable by the owner alone") << mode_t(0400) << false << true;
    QTest::newRow("no permissions at all") << mode_t(0000) << false << true;
    QTest::newRow("a link to a read-only file") << mode_t(0444) << true << true;
    // The owner has no write bit here, yet the save succeeds, since one write bit in any class is
    // enough.
    QTest::newRow("writable by the group alone") << mode_t(0464) << false << false;
}

// A file with no write bit at all is the user's word that it stays as it is, whoever runs the
// program: the save says so in one line, and the count runs all the same.
void test_settings_store::read_only_file_is_left_as_it_is()
{
#ifdef Q_OS_UNIX
    QFETCH(mode_t, mode);
    QFETCH(bool, linked);
    QFETCH(bool, read_only);
    const QString file = linked ? work->filePath(QStringLiteral("far")) : settings_path();
    write_file(file, "time=60");
    QVERIFY(set_mode(file, mode));
    if (linked)
        QVERIFY(QFile::link(file, settings_path()));
    const file_state before = state_of(file);

    entry_1.setText(QStringLiteral("3"));
    entry_2.setText(QStringLiteral("0"));
    QTemporaryDir elsewhere;
    standard_error_capture standard_error(elsewhere.filePath(QStringLiteral("stderr")));
    on_set_clicked(&entry_1, &entry_2, &entry_3, settings_path());
    const QByteArray said = standard_error.written();

    // The count does not depend on the save: 3 * 3600 = 10800 is shown in the rows where the file
    // is refused as well.
    QCOMPARE(entry_3.text(), QStringLiteral("10800秒后关机"));
    QCOMPARE(QDir(work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             linked ? QStringList({"far", "关机.txt"}) : QStringList{"关机.txt"});
    if (read_only) {
        QCOMPARE(state_of(file), before);
        QVERIFY2(says_once(said, settings_path(), "The file is read-only"), said.constData());
    } else {
        QCOMPARE(state_of(file),
                 (file_state{before.owner, before.group, before.mode, "time=10800"}));
        QCOMPARE(said, QByteArray());
    }
    set_mode(file, 0600);
#else
    QSKIP("permission bits are Unix ones");
#endif
}

// The permissions that an access control list gives, its mask included, which the mode's group bits
// show in place of the owning group's own; a user's attribute; and the flags that chattr sets for
// how the file is kept. Root passes any access check, so the list is compared as getfacl reads it.
void test_settings_store::replaced_file_keeps_its_access_control_list_and_attributes()
{
#ifdef Q_OS_LINUX
    write_file(settings_path(), "time=60");
    QVERIFY(set_mode(settings_path(), 0640));
    const QString other = QString::number(another_user());
    const QString path = settings_path();
    if (!run_tool("setfacl", {"-m", "u:" + other + ":rw,g:" + other + ":r", path}))
        QSKIP("setfacl (package acl) is missing, or this file system has no access control lists");
    if (!run_tool("setfattr", {"-n", "user.shutdown-timer", "-v", "kept", path}))
        QSKIP("setfattr (package attr) is missing, or this file system has no user attributes");
    const std::optional<int> flags = flags_of(path);
    const int chosen = FS_NODUMP_FL | FS_NOATIME_FL;
    // Flags are optional here. If they cannot be set, the test goes on with the list and the
    // attribute and skips only at the end.
    const bool flagged = flags && set_flags(path, *flags | chosen);
    const QStringList read_list = {"--omit-header", "--numeric", path};
    const std::optional<QByteArray> list = run_tool("getfacl", read_list);
    QVERIFY(list);
    QVERIFY2(list->contains("user:" + other.toLatin1() + ":rw-"), list->constData());
    QVERIFY2(list->contains("group::r--"), list->constData());
    const file_state before = state_of(path);
    // The file was 0640, but an access control list puts its mask in the group bits. The mask
    // covers the added user's rw and both groups' r, which makes rw, so the mode reads 0660 while
    // the owning group itself still has r--.
    QCOMPARE(before.mode, mode_t(0660));

    QVERIFY(save_settings(path.toStdU16String(), 7200));
    QCOMPARE(run_tool("getfacl", read_list), list);
    QCOMPARE(state_of(path), (file_state{before.owner, before.group, before.mode, "time=7200"}));
    // With --only-values the tool prints the value without a name or a newline, so it must equal
    // "kept" exactly.
    QCOMPARE(run_tool("getfattr", {"--only-values", "-n", "user.shutdown-timer", path}),
             std::optional<QByteArray>("kept"));
    if (!flagged)
        QSKIP("this file system keeps no chattr flags");
    // Only the two chosen flags are compared, as the file may carry others. A failed read counts
    // as 0 and fails the check.
    QCOMPARE(flags_of(path).value_or(0) & chosen, chosen);
#else
    QSKIP("access control lists are tested on Linux");
#endif
}

// An immutable file cannot be replaced, by root neither; a save leaves it and nothing beside it.
void test_settings_store::immutable_file_is_left_as_it_is()
{
#ifdef Q_OS_LINUX
    write_file(settings_path(), "time=60");
    const std::optional<int> flags = flags_of(settings_path());
    if (!flags || !set_flags(settings_path(), *flags | FS_IMMUTABLE_FL))
        QSKIP("making a file immutable takes root and a file system with chattr flags");
    QTemporaryDir elsewhere;
    standard_error_capture standard_error(elsewhere.filePath(QStringLiteral("stderr")));
    const bool saved = save_settings(settings_path().toStdU16String(), 7200);
    const QByteArray said = standard_error.written();
    const QStringList left = QDir(work->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Lifted before the first check: a failing check returns from the test at once, and the
    // temporary folder could not be deleted with an immutable file in it.
    QVERIFY(set_flags(settings_path(), *flags));

    QVERIFY(!saved);
    QCOMPARE(left, QStringList{"关机.txt"});
    QCOMPARE(contents(settings_path()), QByteArray("time=60"));
    QVERIFY2(says_once(said, settings_path(), "Operation not permitted"), said.constData());
#else
    QSKIP("chattr flags are Linux ones");
#endif
}

// Supplies a main that creates the QApplication before the test object, which the QLineEdit
// members need. The moc file comes last because the Q_OBJECT class is declared in this source and
// not in a header.
QTEST_MAIN(test_settings_store)
#include "test_settings_store.moc"
