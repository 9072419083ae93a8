/*
 * Turns the facts of one run and the result for one board into a JSON document and a CSV row, and
 * stores both in the record folder. A run's port facts are filled in by describePort, which
 * changes the RecordRun that the later calls only read. writeRecord ties the rest together: under
 * a lock file it takes the old summary, checks its header, adds the row and hands both texts to
 * storage::writeWhole in one call. The header and the row are built separately, so their columns
 * have to be kept in the same order by hand.
 */
#include "cli/record.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QLockFile>
#include <QString>
#include <QUuid>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "cli/texts.h"
#include "cmdline/timestamp.h"
#include "registers/registernames.h"
#include "serial/portnames.h"
#include "serial/ports.h"
#include "storage/wholefiles.h"

namespace cli {

namespace {

constexpr const char *kSummaryName = "records.csv";

std::string name(int r)
{
    return std::string(registers::registerName(r));
}

// A JSON string: quoted, with quotes, backslashes and control characters escaped.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test
        // below 0x20; as unsigned it is copied unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A text, or null where there is none.
std::string orNull(const std::string &text)
{
    return text.empty() ? std::string("null") : quoted(text);
}

// Tests whether a number is present, not its value: a word of 0 gives 0, and only an absent one
// gives null.
template <typename Number>
std::string orNull(const std::optional<Number> &n)
{
    return n ? std::to_string(*n) : std::string("null");
}

const char *resultWord(SettingResult::Result r)
{
    switch (r) {
    case SettingResult::Pass: return "pass";
    case SettingResult::Fail: return "fail";
    case SettingResult::NotWritten: return "not written";
    }
    // Reached only by a value outside the enumerators; without a default label, a compiler that
    // checks enum switches can report one left out above.
    return "";
}

// A CSV field (RFC 4180): quoted where it holds a comma, a quote or a line break.
std::string csvField(const std::string &field)
{
    // A field with none of these characters goes out as it is. Otherwise it is wrapped and its
    // quotes are doubled, so a "b", c becomes "a ""b"", c".
    if (field.find_first_of(",\"\r\n") == std::string::npos)
        return field;
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvLine(const std::vector<std::string> &fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + csvField(fields[i]);
    return line + "\n";
}

std::string joined(const std::string &folder, const std::string &file)
{
    // The empty test has to come first, as back() on an empty string is undefined. An empty folder
    // gives the bare file name, relative to the current directory.
    return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

// The columns of records.csv before the registers.
const std::vector<std::string> &summaryColumns()
{
    // recordsCsvRow lists its fields in this order, after the time. A change here also changes the
    // header, and writeRecord then refuses summaries written with the old one.
    static const std::vector<std::string> columns = {
        "record", "command", "verdict", "ended", "operator", "host", "port", "device", "by_id",
        "adapter_serial", "baud", "address_before", "address_after", "label_serial", "profile",
        "profile_sha256", "requests", "retries", "rejected_replies", "reasons",
    };
    return columns;
}

} // namespace

std::string newRecordId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

std::string sha256Hex(const std::string &bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

void describePort(RecordRun &run, serial::Ports &ports)
{
    const QString device = QString::fromStdString(run.device);
    // canonicalFilePath follows symbolic links and is empty when the path does not exist, hence
    // the isEmpty test before the second lookup.
    const QString target = QFileInfo(device).canonicalFilePath();
    const QList<serial::PresentPort> present = ports.present();
    // The device is looked up as given first, and by its link target only if that finds nothing.
    // With no adapter either way, both adapter fields stay as they were; left empty, they become
    // null in the JSON and empty fields in the CSV.
    auto adapter = serial::adapterOf(device, present);
    if (!adapter && !target.isEmpty())
        adapter = serial::adapterOf(target, present);
    if (!adapter)
        return;
    if (!adapter->byIdName.isEmpty())
        run.byIdName = "/dev/serial/by-id/" + adapter->byIdName.toStdString();
    run.adapterSerial = adapter->serialNumber.toStdString();
}

std::string recordFileName(const BoardRecord &board)
{
    // The first eight characters of the id are the UUID's first group, and they tell apart records
    // with the same time and address. Address 12 and an id beginning 3f2a9c1e end the name in
    // -address-12-3f2a9c1e.json.
    return "record-" + cmdline::localFileTime(board.startedNs) + "-address-"
           + std::to_string(board.addressBefore) + "-" + board.id.substr(0, 8) + ".json";
}

std::string recordJson(const RecordRun &run, const BoardRecord &board)
{
    std::ostringstream o;
    o << "{\n"
      << "  \"schema\": " << kRecordSchema << ",\n"
      << "  \"record\": " << quoted(board.id) << ",\n"
      << "  \"command\": " << quoted(run.command) << ",\n"
      << "  \"tool\": {\"name\": \"vr2750k\", \"version\": " << quoted(run.toolVersion) << "},\n"
      << "  \"host\": " << quoted(run.host) << ",\n"
      << "  \"operator\": " << quoted(run.operatorName) << ",\n"
      << "  \"started\": " << quoted(board.started) << ",\n"
      << "  \"ended\": " << quoted(board.ended) << ",\n"
      << "  \"port\": {\"name\": " << quoted(run.port) << ", \"device\": " << quoted(run.device)
      << ", \"by_id\": " << orNull(run.byIdName) << ", \"adapter_serial\": "
      << orNull(run.adapterSerial) << ", \"baud\": " << run.baud << "},\n"
      << "  \"address\": {\"before\": " << board.addressBefore
      << ", \"after\": " << orNull(board.addressAfter) << "},\n"
      << "  \"label_serial\": " << orNull(board.labelSerial) << ",\n"
      << "  \"profile\": {\"file\": " << quoted(run.profileFile)
      << ", \"sha256\": " << quoted(run.profileSha256) << "},\n"
      << "  \"settings\": [";
    for (std::size_t i = 0; i < board.settings.size(); ++i) {
        const SettingResult &s = board.settings[i];
        o << (i ? ",\n" : "\n") << "    {\"name\": " << quoted(name(s.row))
          << ", \"register\": " << s.row << ", \"found\": " << orNull(s.found)
          << ", \"asked\": " << s.asked << ", \"read_back\": " << orNull(s.readBack)
          << ", \"result\": " << quoted(resultWord(s.result)) << "}";
    }
    // An empty list closes on the same line as [], while a filled one closes on a line of its own.
    o << (board.settings.empty() ? "],\n" : "\n  ],\n") << "  \"measurements\": ";
    if (board.last) {
        o << "{";
        // Only the rows below kFirstSetting are written here. valueText goes in without quotes, so
        // its text must be a valid JSON value by itself.
        for (int r = 0; r < registers::kFirstSetting; ++r) {
            const std::uint16_t word = (*board.last)[std::size_t(r)];
            o << (r ? ",\n" : "\n") << "    " << quoted(name(r)) << ": {\"value\": "
              << registers::valueText(r, word) << ", \"word\": " << word << "}";
        }
        o << "\n  },\n";
    } else {
        o << "null,\n";
    }
    o << "  \"counts\": {\"requests\": " << board.counts.requests
      << ", \"retries\": " << board.counts.retries
      << ", \"rejected_replies\": " << board.counts.rejected << "},\n"
      << "  \"verdict\": " << quoted(board.pass ? "pass" : "fail") << ",\n"
      << "  \"reasons\": [";
    for (std::size_t i = 0; i < board.reasons.size(); ++i)
        o << (i ? ", " : "") << quoted(board.reasons[i]);
    o << "]\n}\n";
    return o.str();
}

std::string recordsCsvHeader()
{
    // As a values CSV begins (registers::valuesHeader), the summary's columns after the time.
    std::vector<std::string> columns{"time"};
    // Both iterators must belong to one vector, which holds because summaryColumns returns a
    // reference to its static list, not a copy.
    columns.insert(columns.end(), summaryColumns().begin(), summaryColumns().end());
    for (int r = 0; r < registers::kRegisterCount; ++r)
        columns.push_back(name(r));
    return csvLine(columns);
}

std::string recordsCsvRow(const RecordRun &run, const BoardRecord &board)
{
    std::string reasons;
    for (const std::string &r : board.reasons)
        reasons += (reasons.empty() ? "" : "; ") + r;
    // One field for each header column, in the same order. What is absent, such as addressAfter
    // when the board did not answer, is an empty field here, not the null of the JSON.
    std::vector<std::string> fields = {
        board.started, board.id, run.command, board.pass ? "pass" : "fail", board.ended,
        run.operatorName, run.host, run.port, run.device, run.byIdName, run.adapterSerial,
        std::to_string(run.baud), std::to_string(board.addressBefore),
        board.addressAfter ? std::to_string(*board.addressAfter) : std::string(),
        board.labelSerial, run.profileFile, run.profileSha256,
        std::to_string(board.counts.requests), std::to_string(board.counts.retries),
        std::to_string(board.counts.rejected), reasons,
    };
    // Without final readings each register still gets an empty field, so the row has as many
    // columns as the header.
    for (int r = 0; r < registers::kRegisterCount; ++r)
        fields.push_back(board.last ? registers::valueText(r, (*board.last)[std::size_t(r)])
                                    : std::string());
    return csvLine(fields);
}

std::optional<std::string> writeRecord(storage::Files &files, const std::string &folder,
                                       const RecordRun &run, const BoardRecord &board)
{
    const std::string summary = joined(folder, kSummaryName);
    const std::string lockName = std::string(".") + kSummaryName + ".lock";
    QLockFile lock(QString::fromStdString(joined(folder, lockName)));
    // Waits up to ten seconds for another holder. The lock is released when the object goes out of
    // scope, so it covers reading the old summary as well as writing the new one; otherwise two
    // runs could start from the same text and one row would be lost.
    if (!lock.tryLock(10000))
        return say("cli", "cannot write %1: its lock file cannot be made").arg(summary).str();
    // Serves twice: as the start of a new summary, and as the prefix an existing one must have.
    std::string text = recordsCsvHeader();
    std::ifstream in(summary, std::ios::binary);
    if (in) {
        std::ostringstream old;
        old << in.rdbuf();
        const std::string kept = old.str();
        // A file shorter than the header compares unequal too, so a cut-off header is refused. An
        // empty file is let through and treated as new.
        if (!kept.empty() && kept.compare(0, text.size(), text) != 0)
            return say("cli", "cannot add to %1: its columns are not those of this version; move "
                              "it away")
                .arg(summary)
                .str();
        if (!kept.empty()) {
            text = kept;
            // Without this, a last line lacking its line feed, as after editing by hand, would run
            // into the new row.
            if (text.back() != '\n')
                text += '\n';
        }
    }
    text += recordsCsvRow(run, board);
    const std::string record = joined(folder, recordFileName(board));
    // The summary goes in complete, old rows included, beside the record, and the failure names
    // the path it concerns.
    if (const auto failure = storage::writeWhole(files, {{record, recordJson(run, board)},
                                                         {summary, text}}))
        return say("cli", "cannot write %1: %2")
            .arg(failure->path)
            .arg(systemError(failure->error))
            .str();
    return std::nullopt;
}

} // namespace cli
