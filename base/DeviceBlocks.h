#pragma once

// Sizes and section map of the device settings blocks.

namespace DashBlock {
constexpr int Size = 28876;
constexpr int OldSize = 16588; // firmware before 0.945 has no extra settings section

constexpr int SkinsPosOffset = 0, SkinsPosSize = 2040;
constexpr int SensorsOffset = 2040, SensorsSize = 1920;
constexpr int UserSensorsOffset = 3960, UserSensorsSize = 1920;
constexpr int CommonOffset = 5880, CommonSize = 980;
constexpr int UserAnalogOffset = 6860, UserAnalogSize = 9728;
constexpr int ExtraOffset = 16588, ExtraSize = 12288;
} // namespace DashBlock

namespace PdmBlock {
constexpr int Size = 40960;
constexpr int PasswordFlagByte = 19; // bit 7: a settings password is set
constexpr int PasswordDigestOffset = 20; // 64-byte SHA-512 digest
constexpr int PasswordDigestSize = 64;
} // namespace PdmBlock
