#include "io/csv.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "io/failure.h"

namespace velmora::io {
namespace {

constexpr std::size_t READ_CHUNK = 1 << 16;
constexpr std::size_t WRITE_CHUNK = 1 << 16;

}  // namespace

CsvReader::CsvReader(std::istream& in, std::string name) : in_(in), name_(std::move(name)), buf_(READ_CHUNK) {}

bool CsvReader::refill()
{
    if (!in_.good()) {
        if (in_.bad()) throw Failure(ErrorKind::InputUnreadable, name_);
        return false;
    }
    in_.read(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    const std::streamsize got = in_.gcount();
    if (in_.bad()) throw Failure(ErrorKind::InputUnreadable, name_);
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    return end_ > 0;
}

void CsvReader::malformed(ErrorKind kind) const
{
    throw Failure(kind, std::to_string(recordLine_));
}

std::string& CsvReader::addField(Record& r)
{
    if (r.size() == MAX_FIELDS) malformed(ErrorKind::CsvTooManyFields);
    return r.add();
}

void CsvReader::append(std::string& field, const char* from, const char* to)
{
    const auto n = static_cast<std::size_t>(to - from);
    if (n > MAX_FIELD_BYTES - field.size()) malformed(ErrorKind::CsvFieldTooLong);
    if (n > MAX_RECORD_BYTES - recordBytes_) malformed(ErrorKind::CsvRecordTooLong);
    field.append(from, n);
    recordBytes_ += n;
}

bool CsvReader::next(Record& r)
{
    if (!started_) {
        started_ = true;
        static constexpr unsigned char bom[] = {0xEF, 0xBB, 0xBF};
        // Every mark at the start, not only the first: a file passed through
        // two tools that each add one would otherwise begin its header with
        // an invisible character, and lose the first column's name. The mark
        // is three bytes; a chunk shorter than that cannot hold it.
        while (peek() >= 0 && end_ - pos_ >= 3 && std::memcmp(buf_.data() + pos_, bom, 3) == 0) pos_ += 3;
    }
    // after a CR, the LF of a CRLF; either way one line has ended
    const auto endLine = [this] {
        if (peek() == '\n') ++pos_;
        ++lineNo_;
    };

    for (;;) {
        r.clear();
        recordBytes_ = 0;
        recordLine_ = lineNo_;
        int c = peek();
        if (c < 0) return false;
        // skip an empty line
        if (c == '\n') {
            ++pos_;
            ++lineNo_;
            continue;
        }
        if (c == '\r') {
            ++pos_;
            endLine();
            continue;
        }

        for (;;) {  // one field per pass
            std::string& f = addField(r);
            c = peek();
            if (c == '"') {
                ++pos_;
                bool afterCR = false;  // a CR just before the run, whose LF would not be a line of its own
                for (;;) {
                    // copy the run up to the next quote in one go
                    if (pos_ == end_ && !refill()) malformed(ErrorKind::CsvUnterminatedQuote);
                    const char* from = buf_.data() + pos_;
                    const char* quote = static_cast<const char*>(std::memchr(from, '"', end_ - pos_));
                    const char* stop = quote ? quote : buf_.data() + end_;
                    for (const char* p = from; p != stop; ++p) {
                        if (*p == '\r' || (*p == '\n' && !afterCR)) ++lineNo_;
                        afterCR = *p == '\r';
                    }
                    append(f, from, stop);
                    pos_ = static_cast<std::size_t>(stop - buf_.data());
                    if (!quote) continue;
                    ++pos_;  // the quote
                    afterCR = false;
                    if (peek() == '"') {
                        ++pos_;
                        append(f, '"');
                        continue;
                    }
                    break;
                }
                c = get();
                if (c == ',') continue;
                if (c == '\r') endLine();
                if (c == '\n') ++lineNo_;
                if (c == '\r' || c == '\n' || c < 0) return true;
                malformed(ErrorKind::CsvTextAfterQuote);
            }
            for (;;) {
                if (pos_ == end_ && !refill()) return true;
                const char* p = buf_.data() + pos_;
                const char* e = buf_.data() + end_;
                const char* q = p;
                while (q != e && *q != ',' && *q != '\n' && *q != '\r') ++q;
                append(f, p, q);
                pos_ = static_cast<std::size_t>(q - buf_.data());
                if (q == e) continue;
                ++pos_;
                if (*q == ',') break;
                if (*q == '\r') endLine();
                else ++lineNo_;
                return true;
            }
        }
    }
}

CsvWriter::CsvWriter(std::ostream& out, std::string name) : out_(out), name_(std::move(name))
{
    buf_.reserve(WRITE_CHUNK + 4096);
}

CsvWriter::~CsvWriter()
{
    // Whatever is left goes out; errors are for flush() to report.
    if (!buf_.empty() && out_.good()) out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
}

namespace {

// The bytes that make a field need quotes.
constexpr auto NEEDS_QUOTES = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {',', '"', '\r', '\n'}) t[c] = true;
    return t;
}();

}  // namespace

void appendCsvField(std::string& text, std::string_view field)
{
    bool plain = true;
    for (char c : field) plain &= !NEEDS_QUOTES[static_cast<unsigned char>(c)];
    if (plain) {
        text.append(field.data(), field.size());
        return;
    }
    text += '"';
    for (char c : field) {
        if (c == '"') text += '"';
        text += c;
    }
    text += '"';
}

void CsvWriter::field(std::string_view text)
{
    if (!first_) buf_ += ',';
    first_ = false;
    appendCsvField(buf_, text);
}

void CsvWriter::endRecord()
{
    buf_ += '\n';
    first_ = true;
    if (buf_.size() >= WRITE_CHUNK) drain();
}

void CsvWriter::records(std::string_view text)
{
    first_ = true;
    // a block as large as the buffer would be copied only to be written
    if (text.size() >= WRITE_CHUNK) {
        if (!buf_.empty()) drain();
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out_) throw Failure(ErrorKind::OutputUnwritable, name_);
        return;
    }
    buf_.append(text.data(), text.size());
    if (buf_.size() >= WRITE_CHUNK) drain();
}

void CsvWriter::drain()
{
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
    if (!out_) throw Failure(ErrorKind::OutputUnwritable, name_);
}

void CsvWriter::flush()
{
    drain();
    out_.flush();
    if (!out_) throw Failure(ErrorKind::OutputUnwritable, name_);
}

void appendCsvNumber(std::string& text, double value)
{
    if (std::isnan(value)) return;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    text.append(buf, static_cast<std::size_t>(r.ptr - buf));
}

}  // namespace velmora::io
