#pragma once
// A drive of the main series on a DriveSim: identity registers, status and alarm, feature and
// presence registers, the five planes of the 512 parameters, and the command register whose
// progress ramps up to 100 after an operation code.
#include "core/DriveRegisters.h"
#include "sim/DriveSim.h"
#include "sim/FailedRegisters.h"
#include "sim/OdObjects.h"
#include "sim/OdTools.h"
#include "sim/PrArea.h"
#include "sim/TestMode.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sim {

// A map of supported pin functions: bit b of word k = function index 16·k + b.
using FunctionMap = std::array<std::uint16_t, IO_FUNCTION_MAP_REGISTERS>;

struct DriveIdentity {
    // Identification text: maker, model, variant, further fields; at most 50 bytes.
    std::string idText = "QUORVAN_PQV2-0400_A1_V123";
    std::int16_t driveType = 0x0000; // series PQV
    std::uint8_t inputs = 8;
    std::uint8_t outputs = 6;
    std::uint16_t dbExtCode = 1;
    std::int16_t softwareVersion = 123; // 1.23
    std::uint16_t featureFlags = 0x0001;
    std::uint16_t prPresent = 1;
    std::uint16_t odPresent = 0;
    std::int16_t odVersion = 102;    // object dictionary version 1.02
    std::uint16_t odDbExtCode = 3;   // the object tables of the fieldbus drives ("EC")
    std::uint32_t modeMask = 0x07FF; // control modes 0..10
    bool answersIdText = true;       // false: the identification block is refused
    // The supported input and output pin functions; unset: every function the drive type's
    // family names (MainDrive::DefaultInputFunctions, DefaultOutputFunctions).
    std::optional<FunctionMap> inputFunctions;
    std::optional<FunctionMap> outputFunctions;
};

// The motor and encoder parameters of a drive: a motor of the program's motor list unless told
// otherwise (its number and encoder selection match a row, and so do its rated values).
struct MotorSettings {
    std::int32_t motorNumber = 0x13;         // Pr7.15
    std::int32_t encoderSelection = 2;       // Pr7.16: 17-bit multi-turn
    std::int32_t polePairs = 5;              // Pr7.05
    std::int32_t resistance = 120;           // Pr7.06, 0.01 ohm
    std::int32_t inductance = 450;           // Pr7.07, 0.01 mH
    std::int32_t backEmf = 350;              // Pr7.08, 0.1 V/1000 rpm
    std::int32_t torqueConstant = 56;        // Pr7.09, 0.01 N·m/A
    std::int32_t ratedSpeed = 3000;          // Pr7.10, rpm
    std::int32_t ratedCurrent = 480;         // Pr7.12, 0.01 A
    std::int32_t rotorInertia = 120;         // Pr7.13, 0.01 kg·cm²
    std::int32_t ratedPower = 750;           // Pr7.14, W
    std::int32_t encoderResolution = 131072; // Pr7.23, pulses per turn
    std::int32_t rotorAngle = 0;             // Pr7.02, rotor initial angle compensation
    std::int32_t indexAngle = 1800;          // Pr7.18, encoder index angle compensation (0.1°)
    std::int32_t absoluteEncoder = 1;        // Pr0.15: multi-turn absolute
    std::int32_t positionUnit = 0;           // Pr5.20: command units

    // A motor that the program's motor list lacks (number 0x7E).
    static MotorSettings Unknown();
};

// One parameter's planes.
struct ParameterPlanes {
    std::int32_t value = 0;
    std::int32_t maximum = 0;
    std::int32_t minimum = 0;
    std::int32_t defaultValue = 0;
    std::uint32_t attribute = 0;
};

class MainDrive : public RegisterHooks {
public:
    // Fills the drive's registers and takes over its hooks. The drive may go on serving after
    // this object is gone: it gives the hooks back first, waiting for an answer in progress.
    MainDrive(DriveSim& sim, const DriveIdentity& identity = {});
    ~MainDrive() override;

    // May be called while the drive serves.
    void SetIdentity(const DriveIdentity& identity);
    DriveIdentity Identity() const;

    // Parameter 0..511 (Pr g.nn is 64·g + nn), all five planes.
    void SetParameter(int index, const ParameterPlanes& planes);
    ParameterPlanes Parameter(int index) const;

    // The motor and encoder parameters, as values and defaults (maximum raised to hold them).
    void SetMotor(const MotorSettings& motor);

    // Present states of the digital pins (REG_IO_INPUT_STATE, REG_IO_OUTPUT_STATE), bit i = pin i.
    // A word written to a force register becomes the state of its pins at once.
    void SetInputState(std::uint32_t state);
    void SetOutputState(std::uint32_t state);
    std::uint32_t InputState() const;
    std::uint32_t OutputState() const;
    // The words written to REG_IO_INPUT_FORCE / REG_IO_OUTPUT_FORCE, oldest first.
    std::vector<std::uint32_t> InputForces() const;
    std::vector<std::uint32_t> OutputForces() const;

    // Requests that touch register `reg` fail: reads, writes or both, unanswered or with an
    // exception answer (a failed write stores nothing). A 32-bit value counts by its named register.
    using Access = FailedRegisters::Access;
    void FailRegister(std::uint16_t reg, Access access = Access::Both, Refusal how = Refusal::NoAnswer);
    void MendRegister(std::uint16_t reg);
    void MendAllRegisters();
    // Requests refused so far.
    int RefusedRequests() const;
    Refusal Refuses(std::uint16_t reg, std::size_t count, bool write) override;

    void SetStatusWord(std::uint16_t status);
    void SetAlarmCode(std::uint32_t code);

    // How long a command takes to reach 100 % progress.
    void SetCommandDuration(std::chrono::milliseconds d);
    // A command that stalls: its progress stops below 100.
    void SetCommandsNeverFinish(bool stall);
    // Operation codes written to the command register, oldest first.
    std::vector<std::uint16_t> Commands() const;
    // The parameter values the last save command stored (all 0 before one).
    std::vector<std::int32_t> SavedValues() const;

    // Writing the reset guard to the reset register makes the drive silent for this long.
    void SetResetTime(std::chrono::milliseconds t);
    int Resets() const;
    bool Silent() override;

    // Control mode, gear, pulse output and fieldbus settings.
    // The control modes the drive offers (REG_MODE_MASK, bit k = mode k; also DriveIdentity::modeMask).
    void SetModeMask(std::uint32_t mask);
    std::uint32_t ModeMask() const;
    // The 32-bit fieldbus objects of the settings pages (REG_OBJ_*), or any other 32-bit register,
    // named by its odd register.
    void SetObject(std::uint16_t reg, std::int32_t value);
    std::int32_t Object(std::uint16_t reg) const;
    // --- Limits and brake ---
    // The limit and brake parameters and the limit objects (REG_OBJ_*, 32 bits) take plausible
    // values of a drive as shipped; until then they keep their plain start values (objects 0).
    void SetLimitAndBrakeValues();

    // --- Object dictionary ---
    // The objects by index and subindex on the drive's registers (sim/OdObjects.h).
    OdObjects& Objects() { return m_od; }
    const OdObjects& Objects() const { return m_od; }

    // --- Oscilloscope ---
    // The sampling facility (scope/ScopeRegisters.h): base period 125 us, interval 1, a buffer of
    // 4000 words, trigger sources 0-2 offered, no trigger set. SCOPE_START clears status bit 0 and
    // records the channels whose register holds a non-zero number (bits 0-14; bit 15 = 32 bits,
    // else the low 16 bits), point-major in channel order, as many points as the buffer holds; the
    // frame is read from REG_SCOPE_BUFFER on and bit 0 is set once interval x points have passed,
    // or, when a trigger source is set (low byte of the trigger word non-zero), at
    // FireScopeTrigger (or the trigger delay after the start, when one is set). SCOPE_STOP aborts
    // the recording. The live values REG_SCOPE_LIVE follow the same signals, at one point per ms.
    // Point i of channel n: ScopeSignal(n, i).
    static std::int32_t ScopeSignal(std::uint16_t channel, std::int64_t point);
    // Fires the trigger of an armed recording that waits for one: the frame is complete at once.
    // False when no recording waits.
    bool FireScopeTrigger();
    // A trigger that fires by itself this long after SCOPE_START (0: never, the default).
    void SetScopeTriggerDelay(std::chrono::milliseconds delay);
    // Recordings started (SCOPE_START) and aborted (SCOPE_STOP) so far.
    int ScopeStarts() const;
    int ScopeStops() const;
    // True while a recording runs.
    bool ScopeArmed() const;

    bool ReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out) override;
    // A write that would put a parameter outside its minimum and maximum planes, a window object
    // outside its limits, a PR value outside its planes or the object tool's value outside its
    // object's limits is refused whole (exception 03, counted among the refused requests) and
    // changes nothing: a single 32-bit write, a 16-bit write of either half (judged on the 32-bit
    // value it leaves) and a block write alike. The planes themselves take what is written.
    bool AcceptsWrite(std::uint16_t reg, const std::vector<std::uint16_t>& words) override;
    void BeforeRead(std::uint16_t reg, std::size_t count) override;
    void AfterWrite(std::uint16_t reg, std::size_t count) override;

    // --- Command input: plausible values and real-time auto-tuning ---
    // The parameters of the command input pages (pulse input, speed and torque command, tuning)
    // take plausible values of a drive as shipped; until then they keep their plain start values.
    void SetCommandInputValues();
    // Real-time auto-tuning: a single write of the tuning mode Pr0.02 that leaves it at 1 or 2, or of
    // the stiffness Pr0.03 while it is, recalculates the model-tracking bandwidth Pr0.00 and the
    // first gain set (Pr1.00 to Pr1.04) from the stiffness, in mode 2 (positioning) also the second
    // gain set (Pr1.05 to Pr1.09). A block write (a download) does not. The values a mode and a
    // stiffness give, in that order:
    static std::vector<std::pair<int, std::int32_t>> TunedValues(int mode, int stiffness);

    // --- Gains, filters and loops ---
    // The parameters of the gain adjustment and loop pages (inertia ratio, both gain sets, the
    // feed-forwards, the notch, vibration suppression and command filters, the torque
    // compensations) take plausible values of a drive as shipped, the gains as the drive's tuning
    // derives them when Pr0.02 is 1 or 2; until then they keep their plain start values.
    void SetGainValues();
    // --- Alarms and the monitor block ---
    using AlarmSnapshot = std::array<std::int32_t, ALARM_SNAPSHOT_VALUES>;
    // The drive raises an alarm: it becomes the current alarm (REG_ALARM_CODE) and enters history
    // slot 0, the older entries moving one slot on (the oldest drops out), with the values
    // recorded at it: `snapshot`, or by default DefaultSnapshot of the alarms raised so far.
    void RaiseAlarm(std::uint32_t code);
    void RaiseAlarm(std::uint32_t code, const AlarmSnapshot& snapshot);
    // One history slot (0..9) set directly.
    void SetAlarmHistory(int slot, std::uint32_t code, const AlarmSnapshot& snapshot);
    std::uint32_t AlarmHistory(int slot) const;
    // The snapshot of the n-th alarm raised (n from 1): value i = 1000·n + i for i < 16, then
    // 0x100·n + i.
    static AlarmSnapshot DefaultSnapshot(int n);
    void SetMotorAlarmCode(std::uint32_t code);
    // Monitor value k (0..127) of the block at REG_MONITOR_BLOCK; 86 and 87 are the pin states.
    void SetMonitorValue(int k, std::int32_t value);
    std::int32_t MonitorValue(int k) const;
    // A running drive: every monitor value but the pin states moves with time (MovingMonitorValue
    // of the milliseconds since this call). Off, the values stay as set (0 at start).
    void SetMonitorRunning(bool running);
    static std::int32_t MovingMonitorValue(int k, std::int64_t ms);
    // The value last written to REG_MONITOR_ADDRESS.
    std::int32_t MonitorAddress() const;
    // The ten alarm threshold parameters take plausible values of a drive as shipped.
    void SetAlarmThresholdValues();

    // --- PR area ---
    // Switches the PR area on (sim/PrArea.h): plausible planes, values at their defaults, the
    // trigger register, the status block, CMD_SAVE_PR and CMD_RESTORE_PR. Until then the area's
    // registers are plain registers holding 0. Call before the drive serves.
    PrArea& SetPrValues();
    // The PR area once switched on, else null.
    PrArea* Pr() const { return m_pr.get(); }
    // --- Object and register tools (sim/OdTools.h) ---
    // The peek and memory registers work from this call on; until then they are plain.
    void EnableOdTools();
    OdTools& Tools() { return m_odTools; }
    // --- Test mode (sim/TestMode.h) ---
    // Off until enabled (drive-sim enables it): TEST_ENTER, jog, runs between the test positions,
    // the live inertia ratio, the enable mask and the log of those writes.
    void EnableTestMode(bool on = true) { m_test.SetEnabled(on); }
    // The jog and run parameters of the test pages take plausible values and limits of a drive as
    // shipped (jog speed at most 6000 rpm); until then they keep their plain start values.
    void SetTestRunValues();
    TestMode& Test() { return m_test; }

    // The register of parameter `index` in a plane.
    static std::uint16_t ParameterRegister(int index, std::uint16_t plane);
    // The attribute word parameter `index` starts with on a drive of this type: the access,
    // visibility and format its family's definitions give it.
    static std::uint32_t DefaultAttribute(int index, std::int16_t driveType);
    // The maps of supported pin functions a drive of this type reports unless told otherwise.
    static FunctionMap DefaultInputFunctions(std::int16_t driveType);
    static FunctionMap DefaultOutputFunctions(std::int16_t driveType);
    // The function value pin `pin` of the input (output) pin list has at start on a drive of this
    // type: a function of its own per pin, polarity 0.
    static std::int32_t DefaultInputPinFunction(int pin, std::int16_t driveType);
    static std::int32_t DefaultOutputPinFunction(int pin, std::int16_t driveType);

private:
    void FillDefaults(std::int16_t driveType);
    // The parameters and objects of the control mode, gear, pulse output and fieldbus settings.
    void FillControlDefaults();
    // Makes the limit objects 32-bit registers.
    void DefineLimitObjects();
    // Carries out a save or restore operation code.
    void Execute(std::uint16_t code);
    // Command input: the tuning a parameter write asks for.
    void Retune(std::uint16_t reg, std::size_t count);
    // Sets the values the tuning derives for the present mode and stiffness (none in mode 0).
    void ApplyTuning();
    // Alarms and monitor: their wide registers, what a read and a write of them do.
    void DefineAlarmRegisters();
    void AlarmsBeforeRead(std::uint16_t reg, std::size_t count);
    void AlarmsAfterWrite(std::uint16_t reg, std::size_t count);
    void PresentSnapshot(int slot);

    // Oscilloscope.
    void ScopeDefaults();
    void ScopeCommand(std::uint16_t code);
    // Completes the recording when it is due (status reads).
    void ScopeCheckDue();
    void ScopeComplete(); // with m_scopeLock held
    bool ScopeReadBlock(std::uint16_t reg, std::size_t count, std::vector<std::uint16_t>& out);
    void ScopeLiveValues();

    DriveSim& m_sim;
    RegisterSpace& m_regs;
    OdObjects m_od;
    TestMode m_test{m_regs};

    mutable std::mutex m_scopeLock;
    std::vector<std::uint16_t> m_scopeFrame; // the recorded buffer
    bool m_scopeArmed = false;
    bool m_scopeTriggered = false; // the recording waits for its trigger
    std::chrono::steady_clock::time_point m_scopeStart{}, m_scopeDue{};
    std::chrono::milliseconds m_scopeTriggerDelay{0};
    std::array<std::uint16_t, 4> m_scopeChannels{};
    int m_scopeWords = 0;
    int m_scopeStarts = 0, m_scopeStops = 0;
    const std::chrono::steady_clock::time_point m_liveStart = std::chrono::steady_clock::now();

    mutable std::mutex m_lock;
    DriveIdentity m_identity;
    std::vector<std::uint16_t> m_commands;
    std::vector<std::int32_t> m_saved = std::vector<std::int32_t>(512, 0);
    std::chrono::steady_clock::time_point m_commandStart{};
    bool m_commandRunning = false;
    std::chrono::milliseconds m_commandDuration{500};
    bool m_stall = false;
    std::chrono::milliseconds m_resetTime{300};
    std::chrono::steady_clock::time_point m_silentUntil{};
    int m_resets = 0;
    std::vector<std::uint32_t> m_inputForces, m_outputForces;
    FailedRegisters m_failed;
    // Alarms and monitor.
    std::array<AlarmSnapshot, ALARM_HISTORY_SLOTS> m_snapshots{};
    int m_alarmsRaised = 0;
    bool m_monitorRunning = false;
    std::chrono::steady_clock::time_point m_monitorStart{};
    std::unique_ptr<PrArea> m_pr;
    // Object and register tools.
    OdTools m_odTools{m_regs, m_od};
};

} // namespace sim
