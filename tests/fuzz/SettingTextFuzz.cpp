// The texts the settings pages read back as values: what the user typed into an edit, and the
// function and polarity texts of a pin row (from the database, or damaged).
//
// Input: one text for the edit, then a function text and a polarity text. Properties: an edit's
// value is the C library's reading of its leading number, clamped to 32 bits, and only a text that
// is that number and nothing else counts as whole; a function code is -1 or fits bits 0-6 and is
// the hexadecimal number between the first "[" and the first "]"; a composed pin value carries
// that code and the polarity's bit, or is 0.
#include "FuzzCheck.h"
#include "core/SettingField.h"
#include "params/IoFunctions.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void CheckEditNumber(const std::string& text) {
    const EditNumber n = ParseEditNumber(text);
    // strtoll reads the same prefix (blanks, a sign, decimal digits) on a text without a NUL.
    if (text.find('\0') != std::string::npos)
        return;
    errno = 0;
    char* end = nullptr;
    const long long wide = std::strtoll(text.c_str(), &end, 10);
    const bool digits = end != text.c_str();
    long long expected = wide;
    if (expected > INT_MAX)
        expected = INT_MAX;
    if (expected < INT_MIN)
        expected = INT_MIN;
    FUZZ_CHECK(n.value == (digits ? expected : 0),
               "edit " + fuzz::Quoted(text) + " gave " + std::to_string(n.value));
    const bool outOfRange = errno == ERANGE || wide > INT_MAX || wide < INT_MIN;
    if (!digits) {
        FUZZ_CHECK(n.kind == EditNumberKind::NoDigits, "edit " + fuzz::Quoted(text));
        return;
    }
    if (outOfRange) {
        FUZZ_CHECK(n.kind == EditNumberKind::OutOfRange, "edit " + fuzz::Quoted(text));
        return;
    }
    bool onlyBlanksAfter = true;
    for (const char* p = end; *p; ++p)
        onlyBlanksAfter = onlyBlanksAfter && IsBlank(*p);
    FUZZ_CHECK(n.IsWhole() == onlyBlanksAfter, "edit " + fuzz::Quoted(text));
}

int ExpectedCode(const std::string& text) {
    const std::size_t open = text.find('['), close = text.find(']');
    if (open == std::string::npos || close == std::string::npos || close <= open + 1)
        return -1;
    std::string digits = text.substr(open + 1, close - open - 1);
    if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return -1;
    digits.erase(0, digits.find_first_not_of('0'));
    if (digits.size() > 2)
        return -1;
    const unsigned long code = digits.empty() ? 0 : std::strtoul(digits.c_str(), nullptr, 16);
    return code <= 0x7F ? static_cast<int>(code) : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string edit = in.ConsumeRandomLengthString(64);
    const std::string function = in.ConsumeRandomLengthString(64);
    const std::string polarity = in.ConsumeRemainingBytesAsString();

    CheckEditNumber(edit);

    const int code = IoFunctionCode(function);
    FUZZ_CHECK(code >= -1 && code <= 0x7F, "function " + fuzz::Quoted(function));
    FUZZ_CHECK(code == ExpectedCode(function),
               "function " + fuzz::Quoted(function) + " gave " + std::to_string(code));

    const std::uint8_t value = ComposeIoFunctionValue(function, polarity);
    const int sign = NumberBeforeColon(polarity);
    if (code < 0 || (sign != 0 && sign != 1))
        FUZZ_CHECK(value == 0, "row " + fuzz::Quoted(function) + " " + fuzz::Quoted(polarity));
    else
        FUZZ_CHECK(value == (code | (sign << 7)),
                   "row " + fuzz::Quoted(function) + " " + fuzz::Quoted(polarity));
    return 0;
}
