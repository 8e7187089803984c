// The defaults block: read at start-up from QEL.DFT (or from a distributable
// program's own payload) and written back by the Store buttons of the settings
// dialogs. Also the default variable information file QEL_DFLT.DVI.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/settings/Settings.h"

namespace qel {

// Offsets of the version-10 block.
inline constexpr std::size_t DefaultsVersionOffset = 1707;
inline constexpr std::size_t DefaultsPreferencesOffset = 1708;
inline constexpr std::size_t DefaultsReservedPairOffset = 1962;
inline constexpr std::size_t DefaultsStartupListOffset = 1964;
inline constexpr std::size_t DefaultsBlockFixedSize = 1988;

// Default variable information file: an 11-byte header then the 26 records.
inline constexpr std::size_t DviHeaderChars = 10;
inline constexpr std::size_t DviFileSize = 1 + DviHeaderChars + 26 * 64;
inline constexpr const char* DviHeaderText = "DVI_1";

// The file that ReadDefaultVariableInfo looked for; offered by the Store and Load dialogs.
extern std::string DefaultVarInfoFile;

// True when the last defaults block read was refused and the built-in settings hold.
extern bool DefaultsBlockRefused;

// Path of the program folder's QEL.DFT (an existing file found in any letter case).
std::string DefaultsFilePath();

// Reads the defaults block and applies it to the defaults' and the document's copies.
// False when it could not: the message has been shown and the program must end. A
// block that is damaged is refused (see ApplyDefaultsBlock) and start-up goes on.
bool ReadDefaultsFile();
// Steps after the file is open: decodes a defaults block held in memory, read from
// source, and applies it. A block that is cut short, of a later version or with a
// value out of its range (core/settings/SettingsRanges.h) is refused with a message
// that names source and the fault, and the built-in settings (those the shipped
// QEL.DFT holds) are applied instead: false.
bool ApplyDefaultsBlock(const std::vector<uint8_t>& block, const std::string& source);

// Appends the defaults block, always as version 10, to w.
void EncodeDefaultsBlock(ByteWriter& w);
// Writes the program folder's QEL.DFT through a temporary file, so a failed write
// leaves the old file as it was. False after the I/O message.
bool WriteDefaultsFile();
// Writes the block at the current position of an open file and leaves it open (the
// distributable-program builder). False after the I/O message.
bool WriteDefaultsFile(std::FILE* openFile);
inline void WriteDefaultsFile(ByteWriter& w) { EncodeDefaultsBlock(w); }

// Checks and decodes a default variable information file: exactly 1675 bytes, the
// "DVI_1" header, and records in their ranges (VarDefaultsFault).
// False with the reason when it is not such a file; table is then unchanged.
bool DecodeDefaultVariableInfo(const std::vector<uint8_t>& bytes, TVarDefaultsTable& table, std::string& reason);
// Reads and checks a .DVI file; a refused file gives a message naming it and false.
bool LoadDefaultVariableInfo(const std::string& path, TVarDefaultsTable& table);
// Reads the program folder's QEL_DFLT.DVI into VarDefaults when it exists.
void ReadDefaultVariableInfo();
// The bytes of a default variable information file holding VarDefaults.
std::vector<uint8_t> EncodeDefaultVariableInfo();
// Writes VarDefaults as a default variable information file. False after the I/O message.
bool WriteDefaultVariableInfo(const std::string& path);

}  // namespace qel
