#include "transactions/replies.h"

#include "modbus/hextext.h"
#include "registers/registermap.h"

namespace transactions {

namespace {

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// Why a read reply that the frame check refused is wrong, in the order it is looked at.
Rejection readReplyFault(const std::uint8_t *r, std::size_t n, const modbus::Frame &request,
                         int &exceptionCode)
{
    if (n >= 2 && r[0] == request[0] && r[1] == (request[1] | 0x80)) {
        exceptionCode = n >= 3 ? r[2] : -1;
        return Rejection::Exception;
    }
    if (n < 5)
        return Rejection::Short;
    if (r[0] != request[0])
        return Rejection::OtherAddress;
    if (r[1] != request[1])
        return Rejection::OtherFunction;
    if (n < 5 + std::size_t{r[2]})
        return Rejection::Short;
    return Rejection::BadCrc;
}

// The checked read reply, or the reason it is not one.
bool checkReadReply(DecodedReply &reply, const std::uint8_t *r, std::size_t n,
                    const modbus::Frame &request)
{
    if (modbus::isReadReplyFrom(r, n, request[0], request[1]))
        return true;
    reply.rejection = readReplyFault(r, n, request, reply.exceptionCode);
    return false;
}

// A setting write's answer: the request's address, function and register, as far as they go.
Rejection writeReplyFault(const std::uint8_t *r, std::size_t n, const modbus::Frame &request,
                          int &exceptionCode)
{
    if (n >= 2 && r[0] == request[0] && r[1] == (request[1] | 0x80)) {
        exceptionCode = n >= 3 ? r[2] : -1;
        return Rejection::Exception;
    }
    if (n < 4)
        return Rejection::Short;
    if (r[0] != request[0])
        return Rejection::OtherAddress;
    if (r[1] != request[1])
        return Rejection::OtherFunction;
    if (r[2] != request[2] || r[3] != request[3])
        return Rejection::OtherRegister;
    return Rejection::None;
}

// An address read's answer: one register read from any device address there can be.
Rejection addressReadFault(const std::uint8_t *r, std::size_t n, int &exceptionCode)
{
    if (n >= 2 && r[1] == (modbus::kReadHoldingRegisters | 0x80)) {
        exceptionCode = n >= 3 ? r[2] : -1;
        return Rejection::Exception;
    }
    if (n < 3)
        return Rejection::Short;
    if (r[1] != modbus::kReadHoldingRegisters)
        return Rejection::OtherFunction;
    if (r[2] != 2)
        return Rejection::BadCount;
    if (!modbus::isReadReplyFrom(r, n, r[0], modbus::kReadHoldingRegisters))
        return n < std::size_t(modbus::readReplyLength(1)) ? Rejection::Short : Rejection::BadCrc;
    if (r[0] < 1 || r[0] > modbus::kHighestAddress)
        return Rejection::BadAddress;
    return Rejection::None;
}

// An address change's answer: D 06 0B D and the CRC of those four bytes, D the new address.
Rejection addressChangeFault(const std::uint8_t *r, std::size_t n, const modbus::Frame &request,
                             int &exceptionCode)
{
    const std::uint8_t newAddress = request[5];
    if (n >= 2 && r[0] == request[0] && r[1] == (request[1] | 0x80)) {
        exceptionCode = n >= 3 ? r[2] : -1;
        return Rejection::Exception;
    }
    if (n < 6)
        return Rejection::Short;
    if (r[1] != modbus::kWriteSingleRegister)
        return Rejection::OtherFunction;
    if (r[2] != modbus::kAddressRegisterHigh)
        return Rejection::OtherRegister;
    if (r[0] != newAddress || r[3] != newAddress)
        return Rejection::OtherAddress;
    const modbus::CrcBytes crc = modbus::crcBytes(modbus::crc16(r, 4));
    if (r[4] != crc.low || r[5] != crc.high)
        return Rejection::BadCrc;
    return Rejection::None;
}

} // namespace

QString rejectionText(Rejection rejection, int exceptionCode)
{
    switch (rejection) {
    case Rejection::None: return QStringLiteral("believed");
    case Rejection::NoRequest: return QStringLiteral("no request");
    case Rejection::Short: return QStringLiteral("short");
    case Rejection::OtherAddress: return QStringLiteral("other address");
    case Rejection::Exception:
        return exceptionCode < 0 ? QStringLiteral("exception")
                                 : QStringLiteral("exception %1").arg(exceptionCode);
    case Rejection::OtherFunction: return QStringLiteral("other function");
    case Rejection::BadCrc: return QStringLiteral("bad CRC");
    case Rejection::NoData: return QStringLiteral("no data");
    case Rejection::OtherRegister: return QStringLiteral("other register");
    case Rejection::BadCount: return QStringLiteral("bad byte count");
    case Rejection::BadAddress: return QStringLiteral("bad address");
    }
    return {};
}

DecodedReply decodeReply(ReplyKind kind, QByteArrayView bytes, const modbus::Frame &request)
{
    const auto *r = reinterpret_cast<const std::uint8_t *>(bytes.data());
    const auto n = std::size_t(bytes.size());
    DecodedReply reply;
    reply.kind = kind;
    reply.echo = latin1(modbus::echoText(r, n));

    switch (kind) {
    case ReplyKind::None:
        reply.rejection = Rejection::NoRequest;
        break;
    case ReplyKind::Poll: {
        if (!checkReadReply(reply, r, n, request))
            break;
        // Register pairs as far as the byte count reaches, at most one per box.
        const int byteCount = r[2];
        for (int i = 3, reg = 0; i <= byteCount + 1 && reg < registers::kRegisterCount;
             i += 2, ++reg) {
            const auto word = std::uint16_t(r[i] << 8 | r[i + 1]);
            reply.values.append(latin1(registers::displayText(reg, word)));
        }
        break;
    }
    case ReplyKind::ProbeLow:
    case ReplyKind::ProbeHigh:
        if (!checkReadReply(reply, r, n, request))
            break;
        if (r[2] < 2) {
            reply.rejection = Rejection::NoData;
            break;
        }
        reply.voltage = QString::number(r[3] << 8 | r[4]);
        break;
    case ReplyKind::AddressChange:
        reply.rejection = addressChangeFault(r, n, request, reply.exceptionCode);
        if (reply.believed())
            reply.address = QString::number(r[3]);
        break;
    case ReplyKind::AddressOrWrite:
        reply.rejection = request[1] == modbus::kWriteSingleRegister
            ? writeReplyFault(r, n, request, reply.exceptionCode)
            : addressReadFault(r, n, reply.exceptionCode);
        if (reply.believed())
            reply.address = QString::number(r[0]);
        break;
    }
    return reply;
}

} // namespace transactions
