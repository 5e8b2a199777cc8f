// Comma-separated values as RFC 4180 lays them out, read and written one
// record at a time so that memory stays the same whatever the file's size.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/errors.h"

namespace velmora::io {

// Bounds on what one record may hold, so that memory stays bounded whatever
// the input holds; far beyond any table of channels.
inline constexpr std::size_t MAX_FIELDS = 10000;
inline constexpr std::size_t MAX_FIELD_BYTES = std::size_t{1} << 20;
inline constexpr std::size_t MAX_RECORD_BYTES = std::size_t{16} << 20;

// The fields of one record. The strings are kept between records so that
// reading a file does not allocate once the longest record has been seen;
// but a long field's storage is let go when the next record starts, so that
// long fields in ever other columns cannot pile up.
class Record {
public:
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view operator[](std::size_t k) const { return fields_[k]; }

    void clear()
    {
        for (std::size_t k = 0; k < size_; ++k)
            if (fields_[k].capacity() > KEPT_CAPACITY) std::string().swap(fields_[k]);
        size_ = 0;
    }
    std::string& add()
    {
        if (size_ == fields_.size()) fields_.emplace_back();
        std::string& f = fields_[size_++];
        f.clear();
        return f;
    }

private:
    static constexpr std::size_t KEPT_CAPACITY = 1024;

    std::vector<std::string> fields_;
    std::size_t size_ = 0;
};

// Reads records from a stream. UTF-8 byte-order marks at the start are
// skipped, however many; records end at LF, CRLF or a lone CR; a field in double quotes may
// hold commas, CR, LF and doubled quotes; a quote inside an unquoted field is
// kept as it is. Empty lines are skipped.
class CsvReader {
public:
    // name is how messages refer to the input.
    CsvReader(std::istream& in, std::string name);

    // Reads the next record into r. False at the end of the input. Throws
    // Failure(CsvUnterminatedQuote) for a quoted field that is never closed,
    // Failure(CsvTextAfterQuote) for one followed by anything but a comma or
    // a line end, Failure(CsvTooManyFields), Failure(CsvFieldTooLong) or
    // Failure(CsvRecordTooLong) for a record beyond the bounds above (all with
    // the record's first line as detail), and Failure(InputUnreadable) when
    // the stream fails.
    bool next(Record& r);

    // The line on which the last record read starts, counted from 1.
    std::size_t line() const { return recordLine_; }
    const std::string& name() const { return name_; }

private:
    int get()
    {
        if (pos_ == end_ && !refill()) return -1;
        return static_cast<unsigned char>(buf_[pos_++]);
    }
    int peek()
    {
        if (pos_ == end_ && !refill()) return -1;
        return static_cast<unsigned char>(buf_[pos_]);
    }
    bool refill();
    [[noreturn]] void malformed(ErrorKind kind) const;
    std::string& addField(Record& r);
    void append(std::string& field, const char* from, const char* to);
    void append(std::string& field, char c) { append(field, &c, &c + 1); }

    std::istream& in_;
    std::string name_;
    std::vector<char> buf_;
    std::size_t pos_ = 0, end_ = 0;
    std::size_t lineNo_ = 1, recordLine_ = 0;
    std::size_t recordBytes_ = 0;
    bool started_ = false;
};

// Appends one field to text as CsvWriter writes it: in quotes when it holds
// a comma, a quote, CR or LF. The separators are the caller's.
void appendCsvField(std::string& text, std::string_view field);

// Appends a number as the shortest text that reads back as the same double;
// nothing for NaN (an empty field).
void appendCsvNumber(std::string& text, double value);

// Writes records to a stream through a buffer of its own.
class CsvWriter {
public:
    // name is how messages refer to the output.
    CsvWriter(std::ostream& out, std::string name);
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Adds a field to the current record, in quotes when it holds a comma, a
    // quote, CR or LF.
    void field(std::string_view text);
    // Ends the record with LF.
    void endRecord();
    // Adds whole records already laid out, each ending with LF, as they
    // are (records encoded elsewhere, e.g. on another thread).
    void records(std::string_view text);
    // Hands the buffer to the stream and flushes it; throws
    // Failure(OutputUnwritable) when the stream has failed.
    void flush();

private:
    void drain();

    std::ostream& out_;
    std::string name_;
    std::string buf_;
    bool first_ = true;
};

}  // namespace velmora::io
