#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/exchangecounts.h"
#include "registers/registermap.h"
#include "storage/files.h"

namespace serial {
class Ports;
}

// The commissioning record of one board: what apply or verify found on it, asked of it and read
// back, who did it where and when, and the verdict, as one JSON file of its own in the record
// folder and one summary row of DIR/records.csv. Both are written whole or not at all: the
// record and the new summary (the old one with the row added) go into temporary files that are
// handed to the disk before either takes its name (storage/wholefiles.h). The summary is written
// anew rather than appended to, so that a full disk leaves it as it was, never with half a row;
// a lock file in the folder keeps two runs from writing it at once.
namespace cli {

// The record's layout: a reader checks it before it reads the rest.
inline constexpr int kRecordSchema = 1;

// What is the same for every board of one run.
struct RecordRun {
    std::string command;  // "apply", "verify"
    std::string toolVersion;
    std::string host;
    std::string operatorName;
    std::string port;           // as --port gave it
    std::string device;         // the device it stands for
    std::string byIdName;       // /dev/serial/by-id/... where the adapter has one
    std::string adapterSerial;  // the adapter's serial number where it gives one
    int baud = 9600;
    std::string profileFile;    // as given
    std::string profileSha256;  // of its bytes, in hex
};

// One setting of the profile on one board.
struct SettingResult {
    enum Result { Pass, Fail, NotWritten };
    int row = 0;
    std::optional<std::uint16_t> found;     // the word before anything was written
    std::uint16_t asked = 0;                // the profile's word
    std::optional<std::uint16_t> readBack;  // the word read after writing it (apply)
    Result result = NotWritten;
};

using RegisterWords = std::array<std::uint16_t, registers::kRegisterCount>;

struct BoardRecord {
    std::string id;  // a UUID
    std::string started, ended;  // local time with the offset from UTC
    std::int64_t startedNs = 0;
    int addressBefore = 1;
    std::optional<int> addressAfter;  // where the board answered at the end; none when it did not
    std::string labelSerial;          // --serial; empty when not given
    std::vector<SettingResult> settings;
    std::optional<RegisterWords> last;  // the registers read at the end: the six measurements
    ExchangeCounts counts;
    bool pass = false;
    std::vector<std::string> reasons;  // why it failed, for people, in the messages' language
};

// A new record id.
std::string newRecordId();

// The SHA-256 of `bytes`, in lower-case hex.
std::string sha256Hex(const std::string &bytes);

// The facts of the port: its device followed through a link, and the adapter behind it where the
// ports present know it (its /dev/serial/by-id name and serial number).
void describePort(RecordRun &run, serial::Ports &ports);

// The record as JSON text, and its file's name in the record folder.
std::string recordJson(const RecordRun &run, const BoardRecord &board);
std::string recordFileName(const BoardRecord &board);

// The header and one row of records.csv.
std::string recordsCsvHeader();
std::string recordsCsvRow(const RecordRun &run, const BoardRecord &board);

// Writes the record into `folder` and adds its row to `folder`/records.csv, whole or not at all;
// the message saying why it could not be written, else nothing.
std::optional<std::string> writeRecord(storage::Files &files, const std::string &folder,
                                       const RecordRun &run, const BoardRecord &board);

} // namespace cli
