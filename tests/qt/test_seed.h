#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QtGlobal>

// The seed of a test's random choices: SHUTDOWN_TIMER_TEST_SEED when set, to replay a run, and a
// fresh one otherwise. It is logged either way, so a failing run can be replayed.
inline quint32 test_seed()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("SHUTDOWN_TIMER_TEST_SEED").toUInt(&given);
    const quint32 chosen = given ? seed : QRandomGenerator::global()->generate();
    qInfo("random choices from SHUTDOWN_TIMER_TEST_SEED=%u", chosen);
    return chosen;
}
