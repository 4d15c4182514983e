#pragma once
// The figures a benchmark checks against its targets. Each is printed as one row,
//   figure <TAB> what <TAB> measured <TAB> target <TAB> met | NOT met
// which bench/run gathers into its table; the exit code says whether every target was met.
#include <cmath>
#include <cstdio>
#include <string>

namespace bench {

class Figures {
public:
    // Exit codes of a benchmark: every target met, some missed, the work itself failed.
    static constexpr int kAllMet = 0;
    static constexpr int kFailed = 1;
    static constexpr int kMissed = 2;

    bool AtMost(const std::string& what, double value, double target, const char* unit = "",
                int decimals = 3) {
        return Compare(what, value, "<=", target, unit, decimals, value <= target);
    }
    bool Below(const std::string& what, double value, double target, const char* unit = "",
               int decimals = 3) {
        return Compare(what, value, "<", target, unit, decimals, value < target);
    }
    bool AtLeast(const std::string& what, double value, double target, const char* unit = "",
                 int decimals = 3) {
        return Compare(what, value, ">=", target, unit, decimals, value >= target);
    }
    // |value - target| <= tolerance.
    bool Within(const std::string& what, double value, double target, double tolerance, const char* unit = "",
                int decimals = 3) {
        char op[32];
        std::snprintf(op, sizeof op, "%g +-", target);
        return Compare(what, value, op, tolerance, unit, decimals, std::abs(value - target) <= tolerance);
    }
    // A figure the caller judged.
    bool Row(const std::string& what, const std::string& measured, const std::string& target, bool met) {
        std::printf("figure\t%s\t%s\t%s\t%s\n", what.c_str(), measured.c_str(), target.c_str(),
                    met ? "met" : "NOT met");
        std::fflush(stdout);
        m_missed = m_missed || !met;
        return met;
    }

    int ExitCode() const { return m_missed ? kMissed : kAllMet; }

private:
    bool Compare(const std::string& what, double value, const char* op, double target, const char* unit,
                 int decimals, bool met) {
        const std::string space = *unit ? " " : "";
        char measured[64], wanted[64];
        std::snprintf(measured, sizeof measured, "%.*f%s%s", decimals, value, space.c_str(), unit);
        std::snprintf(wanted, sizeof wanted, "%s %g%s%s", op, target, space.c_str(), unit);
        return Row(what, measured, wanted, met);
    }

    bool m_missed = false;
};

} // namespace bench
