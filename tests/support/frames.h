#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

#include "modbus/frame.h"
#include "registers/registermap.h"

// Frames as tests write them, and the window's poll with its reply: the one place a test learns
// what the poll of every register looks like on the wire.

// Bytes given as hex text, blanks allowed: "01 03 00 00".
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The bytes as hex text, upper case, one blank between bytes: as the window's boxes, the logs,
// the simulator's log and the command line's trace write them.
inline QString hexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// The bytes with their CRC appended, low byte first, as they go on the wire.
inline QByteArray withCrc(QByteArray bytes)
{
    const auto crc = modbus::crc16(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                   std::size_t(bytes.size()));
    bytes.append(char(crc & 0xFF));
    bytes.append(char(crc >> 8));
    return bytes;
}

// A request's bytes as they go on the wire, and back.
inline QByteArray bytesOf(const modbus::Frame &frame)
{
    return QByteArray(reinterpret_cast<const char *>(frame.data()), qsizetype(frame.size()));
}
inline modbus::Frame frameOf(const QByteArray &bytes)
{
    modbus::Frame frame{};
    for (std::size_t i = 0; i < frame.size() && qsizetype(i) < bytes.size(); ++i)
        frame[i] = std::uint8_t(bytes.at(qsizetype(i)));
    return frame;
}

// A read reply from the device at `address` holding the given register words.
inline QByteArray readReply(std::uint8_t address, const QList<std::uint16_t> &words,
                            std::uint8_t function = 3)
{
    QByteArray bytes;
    bytes.append(char(address));
    bytes.append(char(function));
    bytes.append(char(words.size() * 2));
    for (const auto word : words) {
        bytes.append(char(word >> 8));
        bytes.append(char(word & 0xFF));
    }
    return withCrc(bytes);
}

// The poll the window sends with its start-up texts when "单次" is pressed: the board at address 1
// asked for every register from 0 on. tst_frames holds it to its bytes.
inline const modbus::Frame kPollFrame =
    modbus::pollRequest(1, modbus::kReadHoldingRegisters, 0, registers::kRegisterCount);
inline const QByteArray kPoll = bytesOf(kPollFrame);
inline const QString kPollText = hexText(kPoll);
// The count of bytes in the poll's reply.
inline constexpr int kPollReplyBytes = 5 + 2 * registers::kRegisterCount;

// The board's reply to kPoll, one word per register from 0 on.
inline QByteArray pollReply(const QList<std::uint16_t> &words)
{
    return readReply(1, words);
}
// The same with every register holding `word`.
inline QByteArray pollReplyHolding(std::uint16_t word)
{
    return pollReply(QList<std::uint16_t>(registers::kRegisterCount, word));
}
// The same with register r holding `first` + r.
inline QByteArray pollReplyCounting(std::uint16_t first)
{
    QList<std::uint16_t> words;
    for (int r = 0; r < registers::kRegisterCount; ++r)
        words.append(std::uint16_t(first + r));
    return pollReply(words);
}
