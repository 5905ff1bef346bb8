#pragma once

#include "DeviceBlocks.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class SettingsHost;

// The PDM settings block (40,960 bytes, CRC at offset 0 over bytes 4..40,959) and
// its copy in the settings store under "pdmCommonSettings": loading with the CRC
// test, the factory defaults, applying the model (always the whole block) and the
// settings password, whose SHA-512 digest travels in the block and in the headers
// of the messages to the PDM. The digest is never written anywhere else.
class PdmStorage
{
public:
    static constexpr const char *StoreKey = "pdmCommonSettings";
    static constexpr const char *SerialKey = "pdmSerialNumber";

    explicit PdmStorage(SettingsHost *host = nullptr) : host(host) {}

    QByteArray block = QByteArray(PdmBlock::Size, '\0');

    // CRC, store, and when connected to the PDM queue the block (PdmDEFAULTCommonSettings
    // when isDefault, else PdmCommonSettings); configChangedSignal.
    void commitPdmBlock(bool isDefault);
    // keepCurrentBlock false: read the stored block (defaults when it is missing or
    // its CRC is wrong). True: the caller has put a received block in memory and in
    // the store; only the stored copy is tested. Then the model and the Wi-Fi keys.
    void loadPdmBlock(bool keepCurrentBlock);
    // A settings block read from the PDM (40,960 bytes, CRC at offset 0): checked,
    // stored, loaded into the model, announced. A block that fails the check changes
    // nothing and is reported to the user; false then.
    bool storeReceivedBlock(const QByteArray &payload);
    void loadDefaultPdmSettings(bool isForceReset);
    // A block the user took (a download, a settings file) is loaded: what the load
    // changed so that Apply writes it is told in one notice, after `lead` when
    // there is one.
    void tellLoadRepairs(const QString &lead = {});
    void applyNewPdmSettings();
    // upload true sets a new password on the PDM: digest into the model and the
    // block, then the block goes out. False asks the PDM for its settings with the
    // digest of a typed password: only the settings request carries it (see
    // passwordCandidate); model, block and change flags stay as they are.
    void setPdmPasswordSettings(const QString &password, bool upload);
    // The PDM answered the request (its block or a refusal) or the link went down.
    void dropPasswordCandidate();

    // Digest of a typed password waiting for the PDM's answer to the settings
    // request it goes out with; empty when none. Held in memory only.
    QByteArray passwordCandidate;

    // Block rules without the kernel.
    static bool crcMatches(const QByteArray &block);
    static void updateCrc(QByteArray &block);
    static void writeDefaults(QByteArray &block, uint32_t serial);
    static QByteArray passwordDigest(const QString &password);
    // The copy written to a settings file: password flag and digest cleared, CRC
    // recomputed over the copy.
    static QByteArray exportCopy(const QByteArray &block);

private:
    bool connectedToPdm() const;
    SettingsHost *host;
};
