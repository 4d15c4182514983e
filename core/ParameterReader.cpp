#include "core/ParameterReader.h"

#include "core/AppMessages.h"
#include "core/DriveRegisters.h"
#include "core/MultiConnect.h"
#include "core/ParameterTable.h"
#include "platform/Messages.h"

#include <cstring>

void CParameterReader::Start(HWND notify) {
    m_worker.Stop();
    m_worker.Start([notify](const std::atomic<bool>& stop) { Run(notify, stop); });
}

void CParameterReader::Stop() {
    m_worker.Stop();
}

void CParameterReader::Run(HWND notify, const std::atomic<bool>& stop) {
    // Only a drive that says so is read in blocks; a failed read of the flags says nothing.
    const short flags = g_MultiConnect.CallInTurn<short>(
        REQUEST_PRIORITY_NORMAL, -1,
        [](CQVCOM& link, unsigned char st) { return link.ReadAddressValue(st, REG_FEATURE_FLAGS); }, &stop);
    if (flags == -1 || !(flags & FEATURE_PARAMETER_BLOCKS))
        return;
    unsigned start = 0;
    unsigned char buffer[256];
    for (int block = 0; block < kBlocks && !stop; ++block) {
        const int size = 50 * (block + 1) > PARAMETER_COUNT ? PARAMETER_COUNT - 50 * block : kBlockParameters;
        const unsigned short registers = static_cast<unsigned short>(2 * size);
        std::memset(buffer, 0, sizeof buffer);
        for (std::uint16_t plane : REG_PLANE_OFFSETS) {
            if (stop)
                break;
            const unsigned short first = static_cast<unsigned short>(start + plane);
            short got = g_MultiConnect.CallInTurn<short>(
                REQUEST_PRIORITY_NORMAL, 0,
                [&](CQVCOM& link, unsigned char st) {
                    return link.ReadBigData(st, first, registers, buffer);
                },
                &stop);
            if (got != 2 * registers)
                continue; // this plane of this block keeps its earlier values
            for (int i = 0; i < size; ++i) {
                const unsigned char* b = buffer + 4 * i;
                const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
                CParameterRecord* r = g_ParameterTable.RecordOf(start + 2 * static_cast<unsigned>(i));
                if (!r)
                    continue;
                switch (plane) {
                case PLANE_VALUE:
                    r->Value = static_cast<std::int32_t>(v);
                    r->ValueKnown = 1;
                    break;
                case PLANE_MAXIMUM:
                    r->MaxValue = static_cast<std::int32_t>(v);
                    break;
                case PLANE_MINIMUM:
                    r->MinValue = static_cast<std::int32_t>(v);
                    break;
                case PLANE_DEFAULT:
                    r->DefaultValue = static_cast<std::int32_t>(v);
                    break;
                case PLANE_ATTRIBUTE:
                    r->Attribute = v;
                    break;
                }
            }
        }
        start += 2 * static_cast<unsigned>(size);
        if (!stop)
            PostMessage(notify, WM_PROGRESS, static_cast<WPARAM>(block + 1), kBlocks);
    }
}
