#pragma once

#include "ReplyHandler.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>

class SettingsStore;

// What the sync bookkeeping needs of the program around it: the settings store, the
// link, the send queue, the dash block and the models' change flags. The kernel
// implements it; tests give a fake.
class SettingsSyncHost
{
public:
    virtual ~SettingsSyncHost() = default;

    virtual SettingsStore &store() = 0;
    // The link is up and held by this device (0 dash, 1 PDM), not by the other one.
    virtual bool linkedTo(int kind) const = 0;
    // A settings message for this device (0 dash, 1 PDM) waits in the send queue, or
    // went out and its answer has not come yet.
    virtual bool settingsMessageWaiting(int kind) const = 0;
    virtual const QByteArray &dashBlock() const = 0;
    virtual const QByteArray &pdmBlock() const = 0;
    // Queues GetSettings for the dash: the read-back.
    virtual void askDashSettings() = 0;
    // A write the device did not take: its change flags go up again, so that the
    // pages offer "Применить" once more. dashSections: the dash sections it carried.
    virtual void raiseChangeFlags(int kind, int dashSections) = 0;
};

// Whether the device holds the PC's copy of its settings, byte for byte.
//
// A change of the PC's copy (apply, settings file, reset, password) is pending for
// that device until the device confirms it, and the mark is kept in the settings
// store, so that it survives a lost link and a restart: the next connection then
// opens the sync prompt. A write is confirmed by the device's settings check that
// follows it (the dash's CheckSettingsSync, the PDM's CheckPdmSettingsSync). The
// dash's check compares a CRC of its whole block that cannot see its common
// section (the section ends in its own CRC, which cancels its content out of the
// running register), so where that section may differ the dash's block is read
// back quietly and compared byte for byte: on every connection whose check agrees,
// and after every write that carried the common section. A block that answers the
// read-back is compared and never stored. One that arrives damaged, cut or stalled, or
// not at all within ReadBackGuardMs, is asked for again, up to ReadBackAttempts
// requests in all; when none gives a block to compare, the user is told that the
// device's settings could not be checked.
//
// A block from the device replaces the PC's copy only as the answer to a download the
// user asked for. Any other block (an answer to a read-back already judged or
// overtaken by a write, a block the device sends on its own) is compared: a
// difference opens the sync prompt, an equal block confirms what was not yet known.
// Such a block never clears a pending mark or a change flag and never confirms a
// write; an answer asked for before a newer confirmation says nothing.
//
// A request the program stopped waiting for (its guard ran out) may still be answered
// on the same connection, however late. Such an answer is weighed against what the
// device held when it was asked: asked before the device was last found to hold the
// PC's copy (a write it confirmed since, above all), it is older than that finding and
// says nothing, equal or not; asked since, it is compared like any other block. The
// same holds for the user's download that a write confirmed meanwhile has overtaken:
// its answer replaces nothing.
class SettingsSync : public QObject
{
    Q_OBJECT
public:
    enum Kind { Dash = 0, Pdm = 1 };
    // A write without a verdict for this long counts as not acknowledged.
    static constexpr int AcknowledgeTimeoutMs = 30000;
    // The notice of a write this device did not acknowledge; it names the device.
    static QString notWrittenText(Kind kind);
    // GetSettings requests per read-back: the first and two more after a block that did
    // not arrive whole.
    static constexpr int ReadBackAttempts = 3;
    // How long a read-back request (or the user's download) may go without a byte of its
    // answer; restarted by every piece of the answer. A device that keeps the link but
    // never answers gets its verdict after ReadBackAttempts of these, within 3 minutes.
    static constexpr int ReadBackGuardMs = 55000;
    static QString uncheckedText();
    // The dash's sections a settings message carries (DashApply's mask bits; the
    // whole block carries all of them); 0 for a PDM message or any other data.
    static int dashSections(uint8_t dataType);
    // The device a settings message goes to, or -1 for other data.
    static int kindOf(uint8_t dataType);

    explicit SettingsSync(SettingsSyncHost &host, QObject *parent = nullptr);
    // Tests shorten the wait for an answer.
    void setReadBackGuardMs(int ms);

    bool pending(Kind kind) const { return m_pending[kind]; }
    bool writing() const { return m_inFlight; }
    // The last write that ended was confirmed by the device (its check, and the
    // read-back where one was due).
    bool lastWriteConfirmed() const { return m_lastWriteConfirmed; }
    // A read-back's answer is due and no download: the next dash block that arrives is
    // compared, quietly.
    bool readBackExpected() const { return m_readBackRequests > 0 && !m_downloadAsked[Dash]; }

    // The PC's copy of this device's settings was changed by the user.
    void localCopyChanged(Kind kind);
    // A message was queued for the device (device: the one it is meant for, 255 the one
    // on the link); settings messages start (or extend) a write, a GetSettings that is
    // not the read-back's is the user's download.
    void messageQueued(uint8_t action, uint8_t dataOrCommand, uint8_t device = 255);
    // A whole settings block arrived from the device: true when it answers the user's
    // download and is to replace the PC's copy; otherwise it has been compared here.
    bool blockArrived(Kind kind, const QByteArray &payload);
    // The device's whole block replaced the PC's copy: nothing is pending any more.
    void deviceCopyTaken(Kind kind);
    // The device's settings check answered; what the program makes of it.
    SyncVerdict checkAnswered(Kind kind, bool agrees);
    // The answer to a read-back arrived damaged, cut or stalled; true when that was the
    // read-back's (it is asked for again, or the device's settings are reported as not
    // checked), false when no read-back was expected.
    bool readBackLost();
    // Bytes of a settings block are coming in (a read-back's answer or a download).
    void answerProgress();
    // The link left normal operation (lost, boot loader) or another device answers.
    void linkEnded();
    // The device asked for the last message again until the program gave up.
    void resendsUsedUp();
    // The PDM refused settings for a wrong password digest: a write or a download is
    // over, and the check already queued after a write says nothing the sync prompt
    // should hear.
    void writeRefused(Kind kind);

signals:
    void writingChanged();
    // A read-back found the device's block equal to the PC's copy.
    void confirmed();
    // A read-back found a difference.
    void differs();
    // A write to this device (a Kind) was not acknowledged; the text tells the user.
    void notWritten(int kind, QString text);
    // No read-back gave a block to compare: the device's settings are not known to be
    // the PC's copy. The text tells the user; with prompt (the link is up) the sync
    // prompt asks which copy is to win.
    void unchecked(QString text, bool prompt);

private:
    void setPending(Kind kind, bool on);
    void startReadBack();
    void askReadBack();
    // The read-back's guard ran out: the oldest request waited for is given up (its
    // answer may still come), and the read-back asks again or gives its verdict.
    void readBackTimedOut();
    // The download's guard ran out: the download is given up (its answer may still come).
    void downloadTimedOut();
    void readBackAnswered(const QByteArray &payload);
    // A block that answers nothing under way: compared with the PC's copy. asked: it
    // answers a request of the program's (made before a write still under way, maybe).
    void compareUnasked(Kind kind, const QByteArray &payload, bool asked);
    bool equalsLocal(Kind kind, const QByteArray &payload) const;
    // The device was found to hold the PC's copy: answers still to come to requests made
    // before (read-backs waited for or given up) say nothing.
    void markOlderAnswers(Kind kind);
    void succeed();
    // The device did not take the write in flight: its change flags go up again, and
    // the user is told when asked.
    void fail(bool tell);
    void endWrite(bool confirmed = false);

    SettingsSyncHost &m_host;
    bool m_pending[2] = {false, false};
    bool m_inFlight = false;
    Kind m_inFlightKind = Dash;
    int m_inFlightSections = 0;
    // GetSettings of the read-back sent or queued whose answers have not arrived.
    int m_readBackRequests = 0;
    // Requests made for the read-back under way (the first included).
    int m_readBackAttempts = 0;
    // A read-back is under way and has given no verdict yet.
    bool m_readBackActive = false;
    // Of m_readBackRequests, those asked for before the device was last found to hold
    // the PC's copy.
    int m_olderAnswers = 0;
    // The read-back's own GetSettings is being queued (it is no download).
    bool m_askingReadBack = false;
    // The user asked this device for its settings and the answer has not come.
    bool m_downloadAsked[2] = {false, false};
    // A write to this device was confirmed after the download was asked: the device's
    // answer is older than the PC's copy.
    bool m_downloadOvertaken[2] = {false, false};
    // Requests to this device given up on this connection (the guard ran out) whose
    // answers may still come, and of them those asked before the device was last found
    // to hold the PC's copy.
    int m_givenUp[2] = {0, 0};
    int m_olderGivenUp[2] = {0, 0};
    bool m_lastWriteConfirmed = false;
    // This connection's device was found to hold the PC's copy byte for byte, and no
    // unconfirmed write has happened since.
    bool m_verified = false;
    bool m_ignoreNextCheck[2] = {false, false};
    QTimer m_deadline;
    // A read-back request that neither answered nor failed within ReadBackGuardMs counts
    // as lost.
    QTimer m_readBackGuard;
    // A download with no byte of its answer for as long is forgotten: a block that
    // comes later is not taken as its answer.
    QTimer m_downloadGuard;
};
