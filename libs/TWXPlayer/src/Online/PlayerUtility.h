#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The data directory prefix that GetResourcePath puts before a name; set once at start.
extern std::string DataDirectoryPrefix;

// The player client's toolbox. Outputs are strings rather than caller buffers, so nothing is cut
// or overrun.
namespace PlayerUtility {

constexpr int kFileHandles = 8;

// "[h:m:s]\t" in local time, then the message: "%s" (null: nothing) and "%d" take an argument, a
// '%' before any other character is dropped. At most 81919 bytes of message.
void Log(const char* format, ...);
// Digits "0-9A-Z" in bases 2 to 36, '-' before a negative value's magnitude.
const std::string& IntToString(int32_t value, std::string& output, int32_t base);
// Field `field` of the text split at the separator (empty fields count) copied to the output; its
// start index, or -1 when it is empty or missing.
int32_t GetField(const char* text, std::string& output, int32_t field, char separator);
int32_t ReadField(const char* text, std::string& output, int32_t field, char separator);
// Wall-clock milliseconds, wrapping at 32 bits; from the time source when one is set.
uint32_t GetTimeMs();
using TimeSource = uint32_t (*)();
// Null goes back to the wall clock.
void SetTimeSource(TimeSource source);

// Handles 1 to 8; 0 when every slot is in use or the file cannot be opened.
int32_t FileOpen(const char* path, const char* mode);
size_t FileRead(void* buffer, size_t size, size_t count, int32_t handle);
size_t FileWrite(const void* buffer, size_t size, size_t count, int32_t handle);
void FileClose(int32_t handle);
// Bytes from the start to the end; the position is left at the start.
int64_t FileSize(int32_t handle);

// The documents directory (the setting of SetDocumentsDirectory), "/" and the name.
std::string GetDocumentPath(const char* name);
void SetDocumentsDirectory(const std::string& directory);
const std::string& GetDocumentsDirectory();
std::string GetResourcePath(const char* name);

// The process-wide game id and game version of the player client's records.
int32_t GetGameId();
void SetGameId(int32_t gameId);
const std::string& GetGameVersion();
void SetGameVersion(const std::string& version);

} // namespace PlayerUtility
