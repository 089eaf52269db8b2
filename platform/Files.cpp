/*
 * Converts between the program's CP1251 names, which may separate folders with '\' or '/', and the
 * system's UTF-8 paths, and builds on that conversion the name helpers, case-insensitive lookup,
 * whole-file reading, line splitting and atomic writing. WriteFileAtomic creates a file under an
 * unused name beside the target, writes and optionally syncs it, then renames it over the target.
 * CreateFileBeside and ReplaceFileWith offer those two steps separately. Process-wide state lives
 * in function-local statics: the program folder, the single write watcher, and the set of names
 * passed to NoteFileKnown, which ProgramKnowsFile consults.
 */
#include "Files.h"

#include "Cp1251.h"
#include "FileDoor.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <set>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace arv {

namespace fs = std::filesystem;

bool IsPathDelimiter(char c) {
    return c == '/' || c == '\\';
}

namespace {
// Scans from the end, so the index is that of the last separator of either kind, or npos when
// there is none; for "a\b/c" it returns 3.
size_t LastDelimiter(std::string_view name) {
    for (size_t i = name.size(); i > 0; --i)
        if (IsPathDelimiter(name[i - 1])) return i - 1;
    return std::string_view::npos;
}

std::string& ProgramDirRef() {
    // Computed once, on the first call, from the /proc/self/exe link; when the link cannot be read
    // the folder falls back to "./". SetProgramDir overwrites this same string later.
    static std::string dir = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string("./");
        return IncludeTrailingPathDelimiter(FromNativePath(exe.parent_path()));
    }();
    return dir;
}
} // namespace

std::string ExtractFilePath(std::string_view name) {
    auto p = LastDelimiter(name);
    // The separator is kept: "dir/sub/x.txt" gives "dir/sub/".
    return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

std::string ExtractFileDir(std::string_view name) {
    auto p = LastDelimiter(name);
    if (p == std::string_view::npos) return {};
    // A name directly below the root keeps the root, so "/x" gives "/" rather than an empty
    // folder.
    if (p == 0) return std::string(name.substr(0, 1));
    return std::string(name.substr(0, p));
}

std::string ExtractFileName(std::string_view name) {
    auto p = LastDelimiter(name);
    return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

std::string ExtractFileExt(std::string_view name) {
    std::string file = ExtractFileName(name);
    auto dot = file.rfind('.');
    // Only the last dot counts, so "a.tar.gz" gives ".gz"; a name that starts with its only dot,
    // such as ".profile", is all extension.
    return dot == std::string::npos ? std::string() : file.substr(dot);
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
    std::string file = ExtractFileName(name);
    std::string path = ExtractFilePath(name);
    auto dot = file.rfind('.');
    if (dot != std::string::npos) file.resize(dot);
    // The folder part is re-attached unchanged, so "dir.x\a.b.c" with ".d" gives "dir.x\a.b.d",
    // keeping the original separators.
    return path + file + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view dir) {
    std::string d(dir);
    // An empty folder becomes "/", which is the root folder.
    if (d.empty() || !IsPathDelimiter(d.back())) d += '/';
    return d;
}

std::string NormalizeSeparators(std::string_view name) {
    std::string s(name);
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

fs::path NativePath(std::string_view name) {
    std::string utf8 = Cp1251ToUtf8(NormalizeSeparators(name));
    // The UTF-8 bytes go in as a u8string, so the path reads them as UTF-8 whatever the process
    // locale.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string FromNativePath(const fs::path& p) {
    std::u8string u = p.u8string();
    return Utf8ToCp1251(std::string_view(reinterpret_cast<const char*>(u.data()), u.size()));
}

bool FileExists(std::string_view name) {
    std::error_code ec;
    // The error_code overloads do not throw; any failure to stat reads as false. An empty name is
    // rejected before it is converted.
    return !name.empty() && fs::is_regular_file(NativePath(name), ec);
}

bool DirectoryExists(std::string_view name) {
    std::error_code ec;
    return !name.empty() && fs::is_directory(NativePath(name), ec);
}

bool DeleteFile(std::string_view name) {
    std::error_code ec;
    // Returns false both when nothing was there and when removal failed.
    return fs::remove(NativePath(name), ec);
}

bool ForceDirectories(std::string_view dir) {
    std::error_code ec;
    // The result of create_directories is ignored: success is judged by the folder existing
    // afterwards, so a folder that already existed also counts.
    fs::create_directories(NativePath(dir), ec);
    return DirectoryExists(dir);
}

std::string FindFileNoCase(std::string_view folder, std::string_view relative) {
    // An empty folder becomes "./" here, because IncludeTrailingPathDelimiter would turn it into
    // the root "/".
    std::string current = IncludeTrailingPathDelimiter(folder.empty() ? "./" : folder);
    std::string rel = NormalizeSeparators(relative);
    size_t start = 0;
    std::string result = current;
    while (start <= rel.size()) {
        size_t end = rel.find('/', start);
        bool last = end == std::string::npos;
        std::string part = rel.substr(start, last ? std::string::npos : end - start);
        start = last ? rel.size() + 1 : end + 1;
        // Empty parts and "." parts are skipped, so "a//./b" resolves like "a/b".
        if (part.empty() || part == ".") continue;
        std::error_code ec;
        fs::path exact = NativePath(result + part);
        std::string found;
        // A part is first tried exactly; only when that path does not exist is the folder scanned
        // for names equal to it without regard to case.
        if (fs::exists(exact, ec)) {
            found = part;
        } else {
            std::vector<std::string> candidates;
            for (fs::directory_iterator it(NativePath(result), ec), e; !ec && it != e;
                 it.increment(ec)) {
                std::string n = FromNativePath(it->path().filename());
                if (AnsiSameText(n, part)) candidates.push_back(n);
            }
            // Any part with no match ends the lookup with an empty result.
            if (candidates.empty()) return {};
            // With several matches, such as "DATA" and "Data", the byte-wise smallest wins; that
            // is "DATA", since 'A' sorts before 'a'.
            std::sort(candidates.begin(), candidates.end());
            found = candidates.front();
        }
        result += found;
        if (!last) result += '/';
    }
    // The final check also covers an empty relative name, where the result is the folder itself.
    return FileExists(result) || DirectoryExists(result) ? result : std::string();
}

std::vector<std::string> ListFilesWithExt(std::string_view folder, std::string_view ext) {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened, or an iteration error, ends the loop; the names gathered so
    // far are still returned.
    for (fs::directory_iterator it(NativePath(folder), ec), e; !ec && it != e; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string n = FromNativePath(it->path().filename());
        if (AnsiSameText(ExtractFileExt(n), ext)) names.push_back(n);
    }
    // Names equal without regard to case are ordered byte-wise, so the order is fixed: "B.TXT"
    // comes before "b.txt".
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = AnsiCompareText(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    std::string dir = IncludeTrailingPathDelimiter(folder);
    // The prefix is the folder as given, not as found on disk.
    for (auto& n : names) n = dir + n;
    return names;
}

const std::string& ProgramDir() {
    return ProgramDirRef();
}

void SetProgramDir(std::string_view dir) {
    ProgramDirRef() = IncludeTrailingPathDelimiter(dir);
}

std::string ProgramFile(std::string_view relative) {
    std::string found = FindFileNoCase(ProgramDir(), relative);
    // When the lookup fails, the name as given (with '/' separators) is returned below the program
    // folder, so a caller can create it.
    return found.empty() ? ProgramDir() + NormalizeSeparators(relative) : found;
}

bool ReadFileBytes(std::string_view name, std::string& bytes) {
    // A folder opens as a stream on Linux, and its first read throws.
    std::error_code ec;
    if (fs::is_directory(NativePath(name), ec)) return false;
    std::ifstream in(NativePath(name), std::ios::binary);
    if (!in) return false;
    std::string data;
    try {
        // The iterator copies the stream to its end; the bytes go into a local string so that the
        // caller's string is left as it was on any failure.
        data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return false;
    }
    // bad() separates a failed read from the ordinary end of the file.
    if (in.bad()) return false;
    bytes = std::move(data);
    return true;
}

std::vector<std::string> SplitLines(std::string_view text, bool stopAtEof) {
    if (stopAtEof) {
        // The text is cut at the first 0x1A before splitting, so nothing after that byte becomes a
        // line.
        auto eof = text.find('\x1A');
        if (eof != std::string_view::npos) text = text.substr(0, eof);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    // Trace of "a\r\r\nb\n\rc\rd\n": CR CR LF ends "a", LF CR ends "b", a lone CR ends "c" and LF
    // ends "d". Four lines result, and the empty tail adds none.
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        size_t next = end + 1;
        if (text[end] == '\n') {
            if (next < text.size() && text[next] == '\r') ++next; // LF CR
        } else {
            // A run of CRs not followed by LF uses up only its first CR, so "a\r\rb" gives "a", ""
            // and "b".
            const size_t run = text.find_first_not_of('\r', end);
            if (run != std::string_view::npos && text[run] == '\n') {
                next = run + 1; // CR ... CR LF
            }
        }
        lines.emplace_back(text.substr(start, end - start));
        start = next;
    }
    return lines;
}

bool ReadTextLines(std::string_view name, std::vector<std::string>& lines, bool stopAtEof) {
    std::string bytes;
    if (!ReadFileBytes(name, bytes)) return false;
    lines = SplitLines(bytes, stopAtEof);
    return true;
}

namespace {

// Opens a new file beside the target under a name that no file has: a file
// of the user's is never taken for the temporary one.
int CreateBeside(const fs::path& target, fs::path& temp) {
    // A bare file name has no parent, so its temporary file goes into the current folder.
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // One generator, seeded once from random_device, serves every call.
    static std::mt19937_64 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The suffix is a random number below one million, e.g. "plan.arv.tmp482913".
        temp = dir / (target.filename().string() + ".tmp" + std::to_string(rng() % 1000000));
        // O_EXCL makes open fail with EEXIST when the name is taken, so an existing file is never
        // opened. Any other error returns at once, with errno left for the caller to report.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // Returned after 100 name collisions in a row; errno is still EEXIST.
    return -1;
}

// The temporary file is in the target's own folder, so rename replaces the target in one step on
// the same file system.
bool RenameOver(const fs::path& temp, const fs::path& target) {
    // Keep the permissions of a file that is replaced.
    std::error_code ec;
    auto st = fs::status(target, ec);
    // The new file was made with mode 0644 (less the umask); a replaced target passes its own mode
    // on. When there is no target, the file keeps that mode.
    if (!ec && fs::exists(st)) fs::permissions(temp, st.permissions(), ec);
    return ::rename(temp.c_str(), target.c_str()) == 0;
}

} // namespace

// Holds the one watcher for the process; it is empty until WatchFileWrites is called.
static std::function<void(std::string_view)>& WriteWatcher() {
    static std::function<void(std::string_view)> watcher;
    return watcher;
}

std::string ProgramTempFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    // The runtime folder is used only when the variable is set, non-empty and names an existing
    // folder.
    fs::path dir = runtime && *runtime && fs::is_directory(runtime, ec)
                       ? fs::path(runtime) / "arvalen"
                       : fs::temp_directory_path(ec) / ("arvalen-" + std::to_string(::getuid()));
    if (dir.empty()) return {};
    ::mkdir(dir.c_str(), 0700);
    // A shared folder such as /tmp may hold a folder or a link of that name
    // laid by another user: only the user's own folder is taken.
    struct stat st {};
    // lstat does not follow links, so a symbolic link of that name fails S_ISDIR, and a folder
    // owned by another user fails the uid test.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return IncludeTrailingPathDelimiter(FromNativePath(dir));
}

std::string SystemErrorText(int errnum) {
    const char* ru = nullptr;
    switch (errnum) {
    case EACCES:
    case EPERM:
        ru = "нет прав доступа";
        break;
    case ENOENT:
        ru = "нет такой папки или файла";
        break;
    case ENOTDIR:
        ru = "часть пути не папка";
        break;
    case EISDIR:
        ru = "это папка, а не файл";
        break;
    case ENOSPC:
        ru = "на диске нет места";
        break;
    case EDQUOT:
        ru = "исчерпана квота на диске";
        break;
    case EROFS:
        ru = "диск только для чтения";
        break;
    case ENAMETOOLONG:
        ru = "слишком длинное имя";
        break;
    case EFBIG:
        ru = "файл слишком велик";
        break;
    case EIO:
        ru = "ошибка ввода-вывода диска";
        break;
    case EBUSY:
    case ETXTBSY:
        ru = "файл занят";
        break;
    case EMFILE:
    case ENFILE:
        ru = "открыто слишком много файлов";
        break;
    case ENOMEM:
        ru = "не хватает памяти";
        break;
    case ELOOP:
        ru = "в пути слишком много ссылок";
        break;
    default:
        break;
    }
    // The Russian texts are UTF-8 in the source and are converted to CP1251 before they are
    // returned.
    if (ru) return Utf8ToCp1251(ru);
    // The description glibc gives whatever the locale: plain English.
    const char* description = ::strerrordesc_np(errnum);
    return Utf8ToCp1251("системная ошибка ") + std::to_string(errnum) +
           (description ? std::string(" (") + description + ")" : std::string());
}

std::string LocaleTextToCp1251(std::string_view text) {
    // Valid UTF-8 (plain ASCII is) converts; anything else is kept as it came.
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte sets the sequence length: below 0x80 one byte, 110xxxxx two, 1110xxxx
        // three, 11110xxx four. A stray continuation byte or 0xF8 and above is invalid.
        const size_t n = c < 0x80         ? 1
                         : (c >> 5) == 6  ? 2
                         : (c >> 4) == 14 ? 3
                         : (c >> 3) == 30 ? 4
                                          : 0;
        // A lone Latin-1 byte such as 0xE9 looks like the start of a three-byte sequence; it runs
        // past the end or meets a non-continuation byte, so the text comes back unchanged.
        if (n == 0 || i + n > text.size()) return std::string(text);
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::string(text);
        i += n;
    }
    return Utf8ToCp1251(text);
}

bool WriteFileAtomic(std::string_view name, std::string_view bytes, std::string* errorText,
                     bool sync) {
    fs::path target = NativePath(name);
    fs::path temp;
    // errno is read first, before the cleanup can change it; the temporary file is removed only
    // when it was created.
    auto fail = [&](const char* what, bool made) {
        const int error = errno;
        if (errorText) *errorText = Utf8ToCp1251(what) + SystemErrorText(error);
        std::error_code ec;
        if (made) fs::remove(temp, ec);
        return false;
    };
    int fd = CreateBeside(target, temp);
    if (fd < 0) return fail("", false);
    size_t done = 0;
    // write may write less than asked or be interrupted by a signal; the loop resumes after the
    // bytes already written and retries after EINTR.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return fail("", true);
        }
        done += static_cast<size_t>(n);
    }
    // EINVAL from fsync means the file does not support syncing, and that is not counted as a
    // failure.
    if (sync && ::fsync(fd) != 0 && errno != EINVAL) {
        ::close(fd);
        return fail("", true);
    }
    // close can report a deferred write error, so its result is checked before the rename.
    if (::close(fd) != 0) return fail("", true);
    if (!RenameOver(temp, target)) return fail("прежний файл не заменен: ", true);
    // The name is recorded as known so that AskReplaceFile does not ask before the next save; the
    // watcher is told only after the rename has succeeded.
    NoteFileKnown(name);
    if (WriteWatcher()) WriteWatcher()(name);
    return true;
}

void WatchFileWrites(std::function<void(std::string_view name)> watcher) {
    // Replaces any earlier watcher; an empty function removes it.
    WriteWatcher() = std::move(watcher);
}

namespace {

std::set<std::string>& KnownFiles() {
    static std::set<std::string> known;
    return known;
}

std::string KnownKey(std::string_view name) {
    std::error_code ec;
    // An absolute, lexically normalised path makes "./b.txt" and "a/../b.txt" the same key when
    // run from one folder; if absolute fails, the raw name is the key.
    fs::path p = fs::absolute(NativePath(name), ec);
    return ec ? std::string(name) : p.lexically_normal().string();
}

} // namespace

void NoteFileKnown(std::string_view name) {
    if (!name.empty()) KnownFiles().insert(KnownKey(name));
}

void ForgetKnownFiles() {
    KnownFiles().clear();
}

bool ProgramKnowsFile(std::string_view name) {
    return !name.empty() && KnownFiles().count(KnownKey(name)) != 0;
}

bool CreateFileBeside(std::string_view name, std::string& tempName) {
    fs::path temp;
    const int fd = CreateBeside(NativePath(name), temp);
    // The descriptor is closed at once, leaving an empty file that the caller writes and then
    // passes to ReplaceFileWith.
    if (fd < 0) return false;
    ::close(fd);
    tempName = FromNativePath(temp);
    return true;
}

bool ReplaceFileWith(std::string_view name, std::string_view tempName) {
    // Like the last step of WriteFileAtomic, this keeps the replaced file's permissions, but it
    // neither syncs nor calls NoteFileKnown or the watcher.
    return RenameOver(NativePath(tempName), NativePath(name));
}

// Nothing reaches the disk until Commit; the lines are joined in memory with lineEnd_, which is CR
// LF by default.
TTextFileWriter::TTextFileWriter(std::string fileName, std::string lineEnd)
    : fileName_(std::move(fileName)), lineEnd_(std::move(lineEnd)) {}

void TTextFileWriter::WriteLine(std::string_view line) {
    text_.append(line);
    text_.append(lineEnd_);
}

void TTextFileWriter::Write(std::string_view text) {
    text_.append(text);
}

bool TTextFileWriter::Commit(std::string* errorText) {
    // text_ is kept after the call, so a failed Commit can be repeated; the file is synced before
    // the rename.
    return WriteFileAtomic(fileName_, text_, errorText);
}

} // namespace arv
