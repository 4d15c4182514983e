#pragma once
// The drive's sampling facility: its registers, the codes of its command register, and the window
// messages of the oscilloscope page. The test pages start and stop sampling through them too.
#include "platform/Types.h"

#include <cstdint>

// Channel 1..4 (REG_SCOPE_CHANNEL + k - 1): bits 0-14 the channel number (ChnNumber of the channel
// table; 0 = no channel), bit 15 = sample this channel as 32 bits.
constexpr std::uint16_t REG_SCOPE_CHANNEL = 0x9E00;
constexpr std::uint16_t SCOPE_CHANNEL_32BIT = 0x8000;
constexpr std::uint16_t SCOPE_CHANNEL_NUMBER_MASK = 0x7FFF;
// Base sampling period in microseconds (read).
constexpr std::uint16_t REG_SCOPE_BASE_PERIOD = 0x9E04;
// Trigger word: bits 8-11 the trigger mode, bits 0-7 the trigger source.
constexpr std::uint16_t REG_SCOPE_TRIGGER = 0x9E05;
// Sampling command: SCOPE_START arms a single frame, SCOPE_STOP stops sampling (write).
constexpr std::uint16_t REG_SCOPE_COMMAND = 0x9E1A;
constexpr std::uint16_t SCOPE_START = 0x1BBB;
constexpr std::uint16_t SCOPE_STOP = 0x1EEE;
// Sampling interval as a multiple of the base period; ms = base x interval / 1000.
constexpr std::uint16_t REG_SCOPE_INTERVAL = 0x9E1B;
// Size of the single-frame sample buffer in 16-bit words (read).
constexpr std::uint16_t REG_SCOPE_POINTS = 0x9E1D;
// Trigger level, signed 16 bits.
constexpr std::uint16_t REG_SCOPE_TRIGGER_LEVEL = 0x9E1F;
// Current values of channels 1..4: signed 32 bits each, high word first; read as one block.
constexpr std::uint16_t REG_SCOPE_LIVE = 0x9E20;
constexpr std::uint16_t SCOPE_LIVE_REGISTERS = 8;
// The recorded frame: point after point, one sample of every recorded channel in channel order,
// 16 or 32 bits big-endian; read in blocks of SCOPE_BLOCK_REGISTERS.
constexpr std::uint16_t REG_SCOPE_BUFFER = 0x4000;
constexpr std::uint16_t SCOPE_BLOCK_REGISTERS = 50;
// Bit s set = trigger source s is offered; 0 = all sixteen (read).
constexpr std::uint16_t REG_SCOPE_SOURCE_MASK = 0xFF11;

// Messages of the oscilloscope page.
constexpr UINT WM_SCOPE_FRAME_READY = 0x7EF;      // a single frame was read (see the page's frame mailbox)
constexpr UINT WM_SCOPE_SETTINGS_APPLIED = 0x7F2; // the settings dialog wrote its settings
constexpr UINT WM_SCOPE_START = 0x7F4;            // a test page starts sampling (sent)
constexpr UINT WM_SCOPE_STOP = 0x7F5;             // a test page stopped sampling (posted)
constexpr UINT WM_SCOPE_RESEND_CHANNELS = 0x7FB;  // the page writes its channel registers again
constexpr UINT WM_SCOPE_LIVE_SAMPLES = WM_USER + 980; // live samples wait in the page's queue

// The settings file's sample types ([Sample] Frame) and the names the scope file uses.
constexpr const char* SCOPE_SINGLE_FRAME = "SingleFrameHighPercision";
constexpr const char* SCOPE_MULTI_FRAME = "MultiFrameLowPercision";
// What the settings dialog writes to [Sample] Frame for multi frame (any value other than
// SCOPE_SINGLE_FRAME reads as multi frame).
constexpr const char* SCOPE_MULTI_FRAME_SETTING = "MultiFrameLowhPercision";
