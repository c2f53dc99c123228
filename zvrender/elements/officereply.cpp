#include "elements/officereply.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

bool parseWhole(const std::string &field, int &value)
{
    size_t digits = 0;
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) digits = 1;
    if (digits == field.size()) return false;
    for (size_t i = digits; i < field.size(); ++i)
        if (field[i] < '0' || field[i] > '9') return false;
    errno = 0;
    const long long parsed = std::strtoll(field.c_str(), nullptr, 10);
    // A number beyond an int is no answer: it would wrap into something plausible.
    if (errno == ERANGE || parsed < -2147483648LL || parsed > 2147483647LL) return false;
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

bool OfficeReply::parse(const std::string &text, OfficeReply &reply)
{
    if (text.empty()) return false;
    // A run of commas is one separator; a comma at either end leaves an empty field,
    // which is no number.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ',') {
            fields.back() += text[i];
        } else if (i == 0 || text[i - 1] != ',') {
            if (fields.size() == 3) return false;
            fields.emplace_back();
        }
    }
    if (fields.size() != 3) return false;
    OfficeReply parsed;
    if (!parseWhole(fields[0], parsed.count) || !parseWhole(fields[1], parsed.width) ||
        !parseWhole(fields[2], parsed.height))
        return false;
    reply = parsed;
    return true;
}

bool OfficeReply::plausible() const
{
    return count >= 0 && count <= kMaxPages && width >= 0 && width <= kMaxSide && height >= 0 && height <= kMaxSide;
}
