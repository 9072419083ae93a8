#include "transactions/replies.h"

#include "modbus/hextext.h"
#include "modbus/replycheck.h"
#include "registers/registermap.h"

namespace transactions {

namespace {

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// An exception reply to the request, from the device asked, believed as an exception however
// few of its bytes came: the technician learns that the device refused even when its reply was
// cut off. The command line, which must choose between a retry and giving up, also wants its CRC.
bool isExceptionFrom(const std::uint8_t *r, std::size_t n, std::uint8_t address,
                     std::uint8_t function, int &exceptionCode)
{
    if (n < 2 || r[0] != address || r[1] != (function | 0x80))
        return false;
    exceptionCode = n >= 3 ? r[2] : -1;
    return true;
}

// A read reply's frame (function, byte count, CRC) as modbus/ judges it for the window and the
// command line alike. Its address is the callers' to look at: the window names another device's
// reply as such before it looks at the frame.
Rejection readFrameFault(const std::uint8_t *r, std::size_t n, std::uint8_t function,
                         int byteCount)
{
    switch (modbus::checkReadFrame(r, n, function, byteCount).kind) {
    case modbus::ReadFrame::Whole: return Rejection::None;
    case modbus::ReadFrame::Incomplete: return Rejection::Short;
    case modbus::ReadFrame::OtherFunction: return Rejection::OtherFunction;
    case modbus::ReadFrame::BadCount: return Rejection::BadCount;
    case modbus::ReadFrame::Exception:  // taken as an exception by the callers before this
    case modbus::ReadFrame::BadCrc: return Rejection::BadCrc;
    }
    return Rejection::BadCrc;
}

// A poll or probe reply: a whole read reply from the device asked, to the request's function.
bool checkReadReply(DecodedReply &reply, const std::uint8_t *r, std::size_t n,
                    const modbus::Frame &request)
{
    const bool fromDevice = n >= 1 && r[0] == request[0];
    const Rejection frame = readFrameFault(r, n, request[1], modbus::kAnnouncedByteCount);
    if (fromDevice && frame == Rejection::None)
        reply.rejection = Rejection::None;
    else if (isExceptionFrom(r, n, request[0], request[1], reply.exceptionCode))
        reply.rejection = Rejection::Exception;
    else if (n < 5)
        reply.rejection = Rejection::Short;
    else if (!fromDevice)
        reply.rejection = Rejection::OtherAddress;
    else
        reply.rejection = frame;
    return reply.believed();
}

// A setting write's answer: the request's address, function and register, as far as they go.
// The board's answer is not the standard 8-byte echo and its length is the board's, so nothing
// after the register is looked at (the command line, which reads the register back afterwards,
// takes either form whole).
Rejection writeReplyFault(const std::uint8_t *r, std::size_t n, const modbus::Frame &request,
                          int &exceptionCode)
{
    if (isExceptionFrom(r, n, request[0], request[1], exceptionCode))
        return Rejection::Exception;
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
    const Rejection frame = readFrameFault(r, n, modbus::kReadHoldingRegisters, 2);
    if (frame != Rejection::None)
        return frame;
    if (r[0] < 1 || r[0] > modbus::kHighestAddress)
        return Rejection::BadAddress;
    return Rejection::None;
}

// An address change's answer: D 06 0B D and the CRC of those four bytes, D the new address. Only
// the board's own frame naming the new address is believed: the window takes the address boxes
// from it. The command line also takes the standard echo, and confirms the change by reading at
// the new address.
Rejection addressChangeFault(const std::uint8_t *r, std::size_t n, const modbus::Frame &request,
                             int &exceptionCode)
{
    const std::uint8_t newAddress = request[5];
    if (isExceptionFrom(r, n, request[0], request[1], exceptionCode))
        return Rejection::Exception;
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
