#pragma once
// Reaches the link object's private helpers from the tests.
#include "link/LinkShared.h"
#include "link/QVCOM.h"
#include "link/SerialPort.h"

struct CQVCOMTestAccess {
    static qvcom::LineSettings Line(const CQVCOM& link) { return link.StoredLineSettings(); }
    static std::string PortName(const CQVCOM& link) { return link.m_strPortName; }
    static char ConvertHexChar(CQVCOM& link, char c) { return link.ConvertHexChar(c); }
    static std::string HexToDec(CQVCOM& link, const std::string& text) { return link.HexToDec(text); }
    static int StringToHex(CQVCOM& link, const std::string& text, CByteArray& out) {
        return link.StringToHex(text, out);
    }
    // Bytes the port has received and nobody has read yet.
    static std::size_t QueuedInput(const CQVCOM& link) { return link.m_shared->port.QueuedInput(); }
    static const unsigned char* HexBuffer(const CQVCOM& link) { return link.m_pHexBuffer; }
};
