/*
 * Keeps the PDM settings block in memory, in the settings store and on the PDM. The static rules
 * check and stamp the CRC kept at offset 0 over the rest of the block, write the factory defaults,
 * hash a password and make an export copy without the password. commitPdmBlock restamps the CRC,
 * stores the block, queues it to the PDM when linked and reports the change; applying the model
 * and loading defaults both end there. A received block is stored only after its CRC passes. A
 * password is either written into the block and applied, or held as a candidate until the PDM
 * answers.
 */
#include "PdmStorage.h"

#include "BoardRecords.h"
#include "ByteIo.h"
#include "DeviceSession.h"
#include "PdmKeypadConfig.h"
#include "PdmOtherSettings.h"
#include "PdmSettings.h"
#include "SettingsHost.h"
#include "Tools.h"
#include "VeskoEnums.h"

#include <QCryptographicHash>
#include "SettingsStore.h"
#include <cstring>

namespace {
using namespace ByteIo;
// Strides of one output record and one keypad record in the block.
constexpr int OutputRecord = 92, KeypadRecord = 1456;
constexpr int PwmFreqOffset = 10;
// The CAN section holds 8 records of 8 bytes from its start and 8 records of 200 bytes from +64.
constexpr int CanSection = PdmSettings::CustomCanOffset;
} // namespace

// ---------------------------------------------------------------- block rules

bool PdmStorage::crcMatches(const QByteArray &b)
{
    // The size must be exactly PdmBlock::Size; a shorter or longer array fails before any CRC is
    // computed.
    return b.size() == PdmBlock::Size && u32(b, 0) == Tools::calcCrc32(b.constData() + 4, PdmBlock::Size - 4);
}

void PdmStorage::updateCrc(QByteArray &b)
{
    // The CRC covers only the bytes after its own field, so stamping it does not change what it
    // covers.
    setU32(b, 0, Tools::calcCrc32(b.constData() + 4, PdmBlock::Size - 4));
}

void PdmStorage::writeDefaults(QByteArray &b, uint32_t serial)
{
    // fill with a size resizes to PdmBlock::Size and zeroes it, so every field not set below is
    // zero.
    b.fill('\0', PdmBlock::Size);
    setU32(b, 4, serial);
    setU8(b, 8, 0);      // ecuProtocol
    setU8(b, 9, 3);      // canbusBaud: 1000 kbit/s
    setU16(b, PwmFreqOffset, 13000);

    const BoardRecords::PdmBoardRecord &board = BoardRecords::pdmBoardRev2();
    // Per-output values follow the board's recommended current r: r below 20 gives 1000 and 40 at
    // +36 and +38, otherwise 1500 and 80; e.g. r = 15 gives 1000/40, r = 25 gives 1500/80.
    for (int k = 0; k < PdmSettings::Outputs; ++k) {
        const int o = PdmSettings::OutputsOffset + OutputRecord * k;
        const uint8_t r = board.recommendedCurrent[size_t(k)];
        setU32(b, o + 32, 1u); // shut down with the master shutdown
        setU16(b, o + 36, r < 20 ? 1000 : 1500);
        setU8(b, o + 38, r < 20 ? 40 : 80);
        setU8(b, o + 39, r);
        setU8(b, o + 41, 3);
        setU16(b, o + 42, 2000);
        setU8(b, o + 46, 60);
    }

    // Input 19 (the twentieth, 2-byte config entries) gets config 0x07 and a name.
    setU16(b, PdmSettings::InputConfigOffset + 2 * 19, 0x07);
    writeUtf8Field(b, PdmSettings::InputNamesOffset + PdmSettings::InputNameSize * 19, PdmSettings::InputNameSize,
                   QStringLiteral("Служеб. кнопка"));

    for (int k = 0; k < PdmSettings::Keypads; ++k) {
        const int o = PdmSettings::KeypadsOffset + KeypadRecord * k;
        CanKeypad::writeDefault(b, o, PdmKeypadConfig::TailOffset);
    }

    // Record k gets ID 0x500 + k in the 8-byte group and 0x550 + k in the 200-byte group; the
    // frame size 8 sits in the upper bits: 8 << 10 = 0x2000 in a 16-bit field, 8 << 2 = 0x20 in a
    // byte.
    for (int k = 0; k < 8; ++k) {
        setU32(b, CanSection + 8 * k, 0x500 + k);
        setU16(b, CanSection + 8 * k + 4, uint16_t(8u << 10)); // frame size 8
        setU16(b, CanSection + 8 * k + 6, 2000);
        const int out = CanSection + 64 + 200 * k;
        setU32(b, out, 0x550 + k);
        setU8(b, out + 4, uint8_t(8u << 2)); // frame size 8
        setU16(b, out + 6, 100);
    }
    std::memset(b.data() + CanSection + 3584, 0xFF, 8);
    // Stamped last so the CRC covers every default written above.
    updateCrc(b);
}

QByteArray PdmStorage::passwordDigest(const QString &password)
{
    // A 64-byte SHA-512 digest of the UTF-8 bytes; the same password always gives the same digest.
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha512);
}

QByteArray PdmStorage::exportCopy(const QByteArray &block)
{
    // A block of the wrong size gives an empty array.
    QByteArray copy = block;
    if (copy.size() != PdmBlock::Size)
        return {};
    // Only the top bit of the flag byte is cleared, e.g. 0x83 becomes 0x03.
    copy[PdmBlock::PasswordFlagByte] = char(uint8_t(copy.at(PdmBlock::PasswordFlagByte)) & 0x7F);
    // With the digest zeroed, the CRC is recomputed so crcMatches accepts the copy.
    std::memset(copy.data() + PdmBlock::PasswordDigestOffset, 0, PdmBlock::PasswordDigestSize);
    updateCrc(copy);
    return copy;
}

// ---------------------------------------------------------------- operations

bool PdmStorage::connectedToPdm() const
{
    return host->session().linkedTo(VeskoEnums::Device_Ostrel);
}

void PdmStorage::commitPdmBlock(bool isDefault)
{
    // Restamped before storing, so a full-size block always passes crcMatches when it is loaded
    // later.
    updateCrc(block);
    SettingsStore &st = host->store();
    st.setValue(QLatin1String(StoreKey), block);
    st.sync();
    // Queued only when linked to the PDM; the stored copy and configChanged happen either way.
    if (connectedToPdm())
        host->queue(VeskoEnums::FlashData,
                                 isDefault ? VeskoEnums::PdmDEFAULTCommonSettings : VeskoEnums::PdmCommonSettings, 0);
    host->configChanged();
}

bool PdmStorage::storeReceivedBlock(const QByteArray &payload)
{
    // The PDM has answered the settings request: a password tried on it is done with.
    dropPasswordCandidate();
    // Checked before anything is stored: a bad block must neither replace the stored
    // one nor make the program answer with its defaults, which would wipe the PDM.
    if (!crcMatches(payload)) {
        host->receivedBlockRefused(QStringLiteral("Получены повреждённые настройки PDM, сохранённые настройки не "
                                                  "изменены"));
        return false;
    }
    host->deviceBlockTaken(1);
    block = payload;
    SettingsStore &st = host->store();
    st.setValue(QLatin1String(StoreKey), payload);
    st.sync();
    // The block is already the payload; with true, the stored copy is only tested.
    loadPdmBlock(true);
    host->receivedBlockStored(QStringLiteral("все настройки загружены из PDM"));
    // Without a lead, a notice appears only when the load repaired something.
    tellLoadRepairs();
    return true;
}

void PdmStorage::tellLoadRepairs(const QString &lead)
{
    // Four outcomes: nothing, the lead alone, the notice alone, or the lead, a blank line and the
    // notice.
    const QString notice = host->pdmModel()->loadRepairsNotice();
    if (notice.isEmpty()) {
        if (!lead.isEmpty())
            host->showInfo(lead);
    } else {
        host->showInfo(lead.isEmpty() ? notice : lead + QStringLiteral("\n\n") + notice);
    }
}

void PdmStorage::loadPdmBlock(bool keepCurrentBlock)
{
    SettingsStore &st = host->store();
    // Without keepCurrentBlock the block is zeroed first, so a failing stored copy leaves defaults
    // written over zeros.
    if (!keepCurrentBlock)
        block.fill('\0', PdmBlock::Size);
    st.sync();
    const QByteArray stored = st.value(QLatin1String(StoreKey)).toByteArray();
    if (crcMatches(stored)) {
        if (!keepCurrentBlock)
            block = stored;
    } else {
        // A missing or damaged copy is replaced by defaults, committed as ordinary settings, so
        // they are queued to the PDM when linked.
        loadDefaultPdmSettings(false);
    }
    host->pdmModel()->loadFromStruct(&block);
    host->reloadWifiCredentials(true);
}

void PdmStorage::loadDefaultPdmSettings(bool isForceReset)
{
    // The serial comes from the store, 0 when none is stored.
    writeDefaults(block, host->store().value(QLatin1String(SerialKey), 0u).toUInt());
    // Only a forced reset queues PdmDEFAULTCommonSettings.
    commitPdmBlock(isForceReset);
    host->pdmModel()->loadFromStruct(&block);
}

void PdmStorage::applyNewPdmSettings()
{
    PdmSettings *m = host->pdmModel();
    // Only sections flagged as changed are saved into the block; the functions are saved every
    // time.
    if (m->otherHasChanges())
        m->saveOtherToStruct(block);
    if (m->inputsHasChanges())
        m->saveInputsToStruct(block);
    if (m->outputsHasChanges())
        m->saveOutputsToStruct(block);
    if (m->keypadsHasChanges())
        m->saveKeypadsToStruct(block);
    if (m->customCanHasChanges())
        m->saveCanToStruct(block);
    m->saveFunctionsToStruct(block);
    if (m->hasChanges())
        m->setHasChanges(false);
    host->localCopyChanged(1);
    commitPdmBlock(false);
}

void PdmStorage::setPdmPasswordSettings(const QString &password, bool upload)
{
    // Refused when not linked to the PDM or when the password has two or fewer characters (UTF-16
    // units).
    if (!connectedToPdm() || password.size() <= 2) {
        host->showInfo(QStringLiteral("Ошибка, Пароль НЕ установлен"));
        return;
    }
    const QByteArray digest = passwordDigest(password);
    // Any earlier candidate is wiped before either branch.
    dropPasswordCandidate();

    if (!upload) {
        // Nothing is kept but the candidate: a wrong password must leave the local
        // settings exactly as they were, with nothing new to apply over the PDM's.
        passwordCandidate = digest;
        host->queue(VeskoEnums::CommandMessage, VeskoEnums::GetSettings, 0);
        return;
    }

    PdmSettings *m = host->pdmModel();
    if (PdmOtherSettings *other = m->other()) {
        other->setPasswordHash(digest);
        other->setIsPasswordProtectionSet(true);
    }
    m->setOtherHasChanges(true);

    std::memcpy(block.data() + PdmBlock::PasswordDigestOffset, digest.constData(), PdmBlock::PasswordDigestSize);
    // Only the top bit of the flag byte is set; the other bits stay.
    block[PdmBlock::PasswordFlagByte] = char(uint8_t(block.at(PdmBlock::PasswordFlagByte)) | 0x80);
    updateCrc(block);
    host->newPdmPassword();
    // The other-settings flag raised above makes this save the new hash from the model into the
    // block, then commit and queue it.
    applyNewPdmSettings();
}

void PdmStorage::dropPasswordCandidate()
{
    if (passwordCandidate.isEmpty())
        return;
    // The digest bytes are zeroed before the array is cleared.
    passwordCandidate.fill('\0');
    passwordCandidate.clear();
}
