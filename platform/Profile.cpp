#include "platform/Profile.h"

#include <algorithm>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Every read-modify-write of any profile file in this process runs under this lock, so two
// threads updating the same file never lose each other's change.
std::mutex g_writeLock;

std::string Trim(const std::string& s) {
    const char* blanks = " \t";
    size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    size_t last = s.find_last_not_of(blanks);
    return s.substr(first, last - first + 1);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII letters compare without case; other bytes (UTF-8 included) must match exactly.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

enum class Kind { Blank, Comment, Section, Key, Other };

// One line of the file. 'text' and 'eol' together are the exact bytes read, so untouched lines
// are written back as they were.
struct Line {
    std::string text;
    std::string eol; // "\r\n", "\n", "\r" or "" for a last line without an end
    Kind kind = Kind::Other;
    std::string name;    // section or key name, trimmed
    size_t valuePos = 0; // for keys: where the value starts in 'text' (after '=' and blanks)
};

Line Classify(std::string text, std::string eol) {
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    std::string t = Trim(line.text);
    if (t.empty()) {
        line.kind = Kind::Blank;
    } else if (t[0] == ';' || t[0] == '#') {
        line.kind = Kind::Comment;
    } else if (t[0] == '[') {
        size_t close = t.find(']');
        if (close != std::string::npos) {
            line.kind = Kind::Section;
            line.name = Trim(t.substr(1, close - 1));
        }
    } else if (size_t eq = line.text.find('='); eq != std::string::npos) {
        line.name = Trim(line.text.substr(0, eq));
        if (!line.name.empty()) {
            line.kind = Kind::Key;
            line.valuePos = line.text.find_first_not_of(" \t", eq + 1);
            if (line.valuePos == std::string::npos)
                line.valuePos = line.text.size();
        }
    }
    return line;
}

struct Document {
    bool bom = false;
    std::vector<Line> lines;

    // Line end for new lines: that of the file's first line that ends in LF, CR LF for a file
    // without one.
    std::string Eol() const {
        for (const Line& l : lines)
            if (l.eol == "\r\n" || l.eol == "\n")
                return l.eol;
        return "\r\n";
    }
};

// Lines end at CR LF, LF or a CR alone, so no value ever holds a line break.
Document Parse(const std::string& bytes) {
    Document doc;
    size_t pos = 0;
    if (bytes.compare(0, kBom.size(), kBom) == 0) {
        doc.bom = true;
        pos = kBom.size();
    }
    while (pos < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        size_t next = end;
        if (next < bytes.size() && bytes[next] == '\r')
            ++next;
        if (next < bytes.size() && bytes[next] == '\n' && (next == end || bytes[end] == '\r'))
            ++next;
        doc.lines.push_back(Classify(bytes.substr(pos, end - pos), bytes.substr(end, next - end)));
        pos = next;
    }
    return doc;
}

std::string Serialise(const Document& doc) {
    std::string out = doc.bom ? kBom : std::string();
    for (const Line& l : doc.lines)
        out += l.text + l.eol;
    return out;
}

enum class Load { Ok, Missing, Error };

Load ReadFile(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Load::Missing : Load::Error;
    bytes->clear();
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return Load::Error;
        }
        if (n == 0)
            break;
        bytes->append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return Load::Ok;
}

// The lines of a section: the section line's index and one past its last line.
struct Range {
    size_t header;
    size_t end;
};

std::vector<Range> FindSections(const Document& doc, const std::string& section) {
    std::vector<Range> found;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        if (doc.lines[i].kind != Kind::Section)
            continue;
        if (!found.empty() && found.back().end == doc.lines.size())
            found.back().end = i;
        if (SameName(doc.lines[i].name, section))
            found.push_back({i, doc.lines.size()});
    }
    return found;
}

// Index of the key's first line in any section of that name, or npos.
size_t FindKey(const Document& doc, const std::vector<Range>& sections, const std::string& key) {
    for (const Range& r : sections)
        for (size_t i = r.header + 1; i < r.end; ++i)
            if (doc.lines[i].kind == Kind::Key && SameName(doc.lines[i].name, key))
                return i;
    return std::string::npos;
}

std::string ValueOf(const Line& line) {
    std::string v = Trim(line.text.substr(line.valuePos));
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0])
        v = v.substr(1, v.size() - 2);
    return v;
}

// Looks the key up; false when the file, section or key is missing.
bool Lookup(const std::string& section, const std::string& key, const std::string& path, std::string* value) {
    std::string bytes;
    if (ReadFile(path, &bytes) != Load::Ok)
        return false;
    Document doc = Parse(bytes);
    size_t at = FindKey(doc, FindSections(doc, Trim(section)), Trim(key));
    if (at == std::string::npos)
        return false;
    *value = ValueOf(doc.lines[at]);
    return true;
}

bool WriteAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Replaces the file with the bytes: writes a new file beside it, flushes it to disk and renames
// it over the old one. The old file keeps its permissions; a new one gets the usual 0666 less the
// umask.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    struct stat old;
    bool existed = stat(path.c_str(), &old) == 0;
    std::string tmp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path + ".~" + std::to_string(getpid()) + "." + std::to_string(counter++);
        fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes) && (!existed || fchmod(fd, old.st_mode & 07777) == 0) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable as well.
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool ValidName(const std::string& name) {
    return !name.empty() && name.find_first_of("\r\n") == std::string::npos;
}

// Runs one change on the parsed file and writes the result when the change asks for it. The
// change returns false when nothing needs writing.
template <typename Change> bool Modify(const std::string& path, bool createIfMissing, Change change) {
    std::lock_guard<std::mutex> lock(g_writeLock);
    // Through a symbolic link the file it points at is replaced, not the link.
    std::string target = path;
    if (char* real = realpath(path.c_str(), nullptr)) {
        target = real;
        free(real);
    }
    std::string bytes;
    Load load = ReadFile(target, &bytes);
    if (load == Load::Error)
        return false;
    if (load == Load::Missing && !createIfMissing)
        return true;
    Document doc = Parse(bytes);
    if (!change(doc))
        return true;
    return ReplaceFile(target, Serialise(doc));
}

} // namespace

namespace platform {

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def,
                             const std::string& path) {
    std::string value;
    return Lookup(section, key, path, &value) ? value : def;
}

std::vector<std::pair<std::string, std::string>> GetProfileSection(const std::string& section,
                                                                   const std::string& path) {
    std::vector<std::pair<std::string, std::string>> entries;
    std::string bytes;
    if (ReadFile(path, &bytes) != Load::Ok)
        return entries;
    Document doc = Parse(bytes);
    for (const Range& r : FindSections(doc, Trim(section)))
        for (size_t i = r.header + 1; i < r.end; ++i) {
            const Line& line = doc.lines[i];
            if (line.kind != Kind::Key)
                continue;
            bool seen = std::any_of(entries.begin(), entries.end(),
                                    [&](const auto& e) { return SameName(e.first, line.name); });
            if (!seen)
                entries.emplace_back(line.name, ValueOf(line));
        }
    return entries;
}

int GetProfileInt(const std::string& section, const std::string& key, int def, const std::string& path) {
    std::string value;
    if (!Lookup(section, key, path, &value))
        return def;
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-'))
        negative = value[i++] == '-';
    unsigned base = 10;
    if (i + 1 < value.size() && value[i] == '0' && Lower(value[i + 1]) == 'x') {
        base = 16;
        i += 2;
    }
    // Wraps modulo 2^32 like the unsigned result of the classic call, so "0xFFFFFFFF" reads as -1.
    std::uint32_t result = 0;
    for (; i < value.size(); ++i) {
        char c = Lower(value[i]);
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else
            break;
        result = result * base + digit;
    }
    if (negative)
        result = 0u - result;
    return static_cast<int>(result);
}

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value,
                        const std::string& path) {
    const std::string sec = Trim(section), name = Trim(key);
    // A key that begins like a section or a comment would not read back as a key.
    if (!ValidName(sec) || sec.find(']') != std::string::npos || !ValidName(name) ||
        name.find('=') != std::string::npos || name[0] == '[' || name[0] == ';' || name[0] == '#' ||
        value.find_first_of("\r\n") != std::string::npos)
        return false;
    return Modify(path, true, [&](Document& doc) {
        const std::string eol = doc.Eol();
        std::vector<Range> sections = FindSections(doc, sec);
        if (size_t at = FindKey(doc, sections, name); at != std::string::npos) {
            Line& line = doc.lines[at];
            if (line.text.substr(line.valuePos) == value)
                return false;
            line.text = line.text.substr(0, line.valuePos) + value;
            return true;
        }
        Line added = Classify(name + "=" + value, eol);
        if (!sections.empty()) {
            const Range& r = sections.front();
            size_t after = r.header;
            for (size_t i = r.header + 1; i < r.end; ++i)
                if (doc.lines[i].kind == Kind::Key)
                    after = i;
            if (doc.lines[after].eol.empty())
                doc.lines[after].eol = eol;
            doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(after + 1), added);
            return true;
        }
        if (!doc.lines.empty()) {
            if (doc.lines.back().eol.empty())
                doc.lines.back().eol = eol;
            if (doc.lines.back().kind != Kind::Blank)
                doc.lines.push_back(Classify("", eol));
        }
        doc.lines.push_back(Classify("[" + sec + "]", eol));
        doc.lines.push_back(added);
        return true;
    });
}

bool DeleteProfileKey(const std::string& section, const std::string& key, const std::string& path) {
    const std::string sec = Trim(section), name = Trim(key);
    return Modify(path, false, [&](Document& doc) {
        std::vector<Range> sections = FindSections(doc, sec);
        std::vector<bool> drop(doc.lines.size(), false);
        bool any = false;
        for (const Range& r : sections) {
            for (size_t i = r.header; i < r.end; ++i) {
                const Line& l = doc.lines[i];
                if (name.empty() || (l.kind == Kind::Key && SameName(l.name, name))) {
                    drop[i] = true;
                    any = true;
                }
            }
        }
        std::vector<Line> kept;
        for (size_t i = 0; i < doc.lines.size(); ++i)
            if (!drop[i])
                kept.push_back(std::move(doc.lines[i]));
        doc.lines = std::move(kept);
        return any;
    });
}

} // namespace platform
