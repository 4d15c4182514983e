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

void CParameterReader::Store(std::uint16_t plane, unsigned start, int size, const unsigned char* buffer) {
    for (int i = 0; i < size; ++i) {
        const unsigned char* b = buffer + 4 * i;
        const std::uint32_t v = (std::uint32_t{b[0]} << 24) | (b[1] << 16) | (b[2] << 8) | b[3];
        CParameterRecord* r = g_ParameterTable.RecordOf(start + 2 * static_cast<unsigned>(i));
        if (!r)
            continue;
        switch (plane) {
        case PLANE_VALUE:
            r->Value = static_cast<std::int32_t>(v);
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

void CParameterReader::Run(HWND notify, const std::atomic<bool>& stop) {
    // A drive that says it has no parameter blocks is left alone. A read of the flags that failed
    // says nothing of the drive: the blocks are read all the same (a drive that answers them is
    // read whole, one that is gone fails them as it failed the flags).
    short flags = 0;
    const bool readFlags =
        g_MultiConnect.ReadAddressValue(REQUEST_PRIORITY_NORMAL, REG_FEATURE_FLAGS, flags, &stop);
    if (readFlags && !(flags & FEATURE_PARAMETER_BLOCKS))
        return;
    unsigned start = 0;
    unsigned char buffer[256];
    for (int block = 0; block < kBlocks && !stop; ++block) {
        const int size = 50 * (block + 1) > PARAMETER_COUNT ? PARAMETER_COUNT - 50 * block : kBlockParameters;
        const unsigned short registers = static_cast<unsigned short>(2 * size);
        std::memset(buffer, 0, sizeof buffer);
        bool valuesRead = false, maximaRead = false, minimaRead = false;
        for (std::uint16_t plane : REG_PLANE_OFFSETS) {
            if (stop)
                break;
            const unsigned short first = static_cast<unsigned short>(start + plane);
            // The values are stored in the read's own turn: a write of another page, which updates
            // the table in its turn, comes wholly before or after.
            const bool read = g_MultiConnect.CallInTurn<bool>(
                REQUEST_PRIORITY_NORMAL, false,
                [&](CQVCOM& link, unsigned char st) {
                    if (link.ReadBigData(st, first, registers, buffer) != 2 * registers)
                        return false; // this plane of this block keeps its earlier values
                    Store(plane, start, size, buffer);
                    return true;
                },
                &stop);
            if (!read)
                continue;
            valuesRead = valuesRead || plane == PLANE_VALUE;
            maximaRead = maximaRead || plane == PLANE_MAXIMUM;
            minimaRead = minimaRead || plane == PLANE_MINIMUM;
        }
        // Once the block's attributes are in: a value read is known unless the parameter is
        // write-only, and the limits are the drive's own when both planes came.
        for (int i = 0; i < size && (valuesRead || (maximaRead && minimaRead)); ++i) {
            CParameterRecord* r = g_ParameterTable.RecordOf(start + 2 * static_cast<unsigned>(i));
            if (!r)
                continue;
            if (valuesRead)
                r->ValueKnown = ReadGivesValue(r->Attribute.Get()) ? 1 : 0;
            if (maximaRead && minimaRead)
                r->LimitsFromDrive = 1;
        }
        start += 2 * static_cast<unsigned>(size);
        if (!stop)
            PostMessage(notify, WM_PROGRESS, static_cast<WPARAM>(block + 1), kBlocks);
    }
}
