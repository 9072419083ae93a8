#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

#include "modbus/frame.h"

// Frames as tests write them.

// Bytes given as hex text, blanks allowed: "01 03 00 00".
inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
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
