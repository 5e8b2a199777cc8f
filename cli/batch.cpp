#include "cli/batch.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <exception>
#include <system_error>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "io/calc_case.h"
#include "io/failure.h"
#include "cli/flow_report.h"
#include "analysis/core/input_texts.h"
#include "io/typed_names.h"

namespace velmora::cli {
namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);

// Where each input the computation reads sits in a row.
struct Layout {
    std::size_t section = NONE;
    std::size_t alpha = NONE;
    std::size_t geometry = NONE;
    std::array<std::size_t, INPUT_COUNT> values;
    Layout() { values.fill(NONE); }
};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Throws Failure(CsvDuplicateColumn) for the leftmost column whose name an
// earlier column already has; a column without a name names nothing.
void checkNamesOnce(const Record& header)
{
    std::vector<std::pair<std::string, std::size_t>> names;  // lower case, column
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = trimmedText(header[k]);
        if (name.empty()) continue;
        std::string key(name);
        for (char& c : key) c = lower(c);
        names.emplace_back(std::move(key), k);
    }
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t again = NONE;
    for (std::size_t k = 1; k < names.size(); ++k)
        if (names[k].first == names[k - 1].first) again = std::min(again, names[k].second);
    if (again != NONE) throw Failure(ErrorKind::CsvDuplicateColumn, std::string(trimmedText(header[again])));
}

Layout readHeader(const Record& header, std::size_t line)
{
    Layout layout;
    bool known = false;
    const auto claim = [&](std::size_t& slot, std::size_t column) {
        slot = column;
        known = true;
    };
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string_view name = trimmedText(header[k]);
        if (sameWord(name, "section")) claim(layout.section, k);
        else if (sameWord(name, "alpha")) claim(layout.alpha, k);
        else if (sameWord(name, "geometry")) claim(layout.geometry, k);
        else
            for (std::size_t v = 0; v < INPUT_COUNT; ++v)
                if (sameWord(name, INPUT_NAMES[v])) claim(layout.values[v], k);
    }
    // most likely a table without its header, whose first row would be lost
    if (!known) throw Failure(ErrorKind::CsvNoKnownColumn, std::to_string(line));
    checkNamesOnce(header);
    return layout;
}

// Rows are read, solved and written a chunk at a time: a chunk is solved as
// a whole on one thread, and chunks are written in the order they were read,
// so the output does not depend on how many threads solved it.
constexpr std::size_t CHUNK_ROWS = 1024;
constexpr std::size_t CHUNK_BYTES = 1 << 18;  // a chunk of long rows closes early

struct Chunk {
    std::string fields;             // every field of every row, back to back
    std::vector<std::size_t> ends;  // where each field ends in fields
    std::size_t rows = 0;
    std::size_t first = 0;  // the number of its first row in the input, from 0
    std::string out;  // the output records
    std::size_t failed = 0;
    std::exception_ptr error;  // thrown while solving, rethrown when written
    bool done = false;         // guarded by the pool's mutex once submitted

    void clear()
    {
        fields.clear();
        ends.clear();
        rows = 0;
        out.clear();
        failed = 0;
        error = nullptr;
        done = false;
    }
    void add(const Record& row)
    {
        for (std::size_t k = 0; k < row.size(); ++k) {
            fields.append(row[k]);
            ends.push_back(fields.size());
        }
        ++rows;
    }
};

// What every chunk is solved with; read only once the threads run.
struct Job {
    Layout layout;
    std::size_t width = 0;
    Language lang = Language::English;
    Model model;
};

}  // namespace

void (*batchRowProbe)(std::size_t row) = nullptr;

namespace {

// Whatever solving a row throws is kept with the chunk and thrown again on
// the calling thread when the chunk is written: an exception must not leave
// a thread, which would end the process.
void solveChunk(const Job& job, Chunk& chunk) noexcept
{
    try {
        std::vector<std::string_view> row(job.width);
        const auto field = [&](std::size_t k) { return k == NONE ? std::string_view() : row[k]; };
        CaseResult result;
        CaseInput input;
        std::array<std::string, FLOW_COLUMNS.size()> flow;
        std::string& out = chunk.out;
        std::size_t at = 0;
        for (std::size_t r = 0; r < chunk.rows; ++r) {
            if (batchRowProbe) batchRowProbe(chunk.first + r);
            for (std::size_t k = 0; k < job.width; ++k) {
                const std::size_t end = chunk.ends[r * job.width + k];
                row[k] = std::string_view(chunk.fields).substr(at, end - at);
                at = end;
            }
            input.section = field(job.layout.section);
            input.alpha = field(job.layout.alpha);
            for (std::size_t v = 0; v < INPUT_COUNT; ++v) input.values[v] = field(job.layout.values[v]);
            Model rowModel = job.model;
            const std::string_view geometry = field(job.layout.geometry);
            const std::optional<Geometry> named = geometryNamed(geometry);
            if (named) rowModel.geometry = *named;
            if (named || isBlankText(geometry)) {
                solveCase(input, rowModel, result);
            } else {
                result.error = ErrorKind::UnknownGeometry;
                result.detail.assign(geometry);
                result.texts = {};
                result.geometry.reset();
            }

            for (std::size_t k = 0; k < job.width; ++k) {
                appendCsvField(out, row[k]);
                out += ',';
            }
            // Numbers and regime keys never need quotes.
            const auto ours = [&out](const std::string& t) { out.append(t) += ','; };
            for (const std::string* t : {&result.texts.hk, &result.texts.ik, &result.texts.h0}) ours(*t);
            if (result.ok()) {
                flowFields(caseFlow(result.state, result.geometry.get()), flow);
                for (const std::string& f : flow) ours(f);
                out += "ok,\n";
            } else {
                ++chunk.failed;
                out.append(FLOW_COLUMNS.size(), ',');
                out += "error,";
                appendCsvField(out, result.message(job.lang));
                out += '\n';
            }
        }
    } catch (...) {
        chunk.error = std::current_exception();
    }
}

// Threads that solve submitted chunks; the thread that submits them helps
// while it waits for one.
class SolverPool {
public:
    SolverPool(const Job& job, unsigned helpers) : job_(job)
    {
        // Where the system gives no more threads, fewer help: the calling
        // thread solves what they leave, and the output does not depend on
        // their number. (Left to unwind, the threads already started would
        // end the process.)
        try {
            for (unsigned k = 0; k < helpers; ++k) threads_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
        }
    }
    ~SolverPool()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        ready_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    SolverPool(const SolverPool&) = delete;
    SolverPool& operator=(const SolverPool&) = delete;

    void submit(Chunk& c)
    {
        {
            std::lock_guard lock(mutex_);
            c.done = false;
            queue_.push_back(&c);
        }
        ready_.notify_one();
    }

    bool finished(const Chunk& c)
    {
        std::lock_guard lock(mutex_);
        return c.done;
    }

    // Returns once c is solved, solving queued chunks meanwhile.
    void await(Chunk& c)
    {
        std::unique_lock lock(mutex_);
        while (!c.done) {
            if (queue_.empty()) {
                finished_.wait(lock);
                continue;
            }
            solveFirst(lock);
        }
    }

private:
    void work()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            solveFirst(lock);
            finished_.notify_all();
        }
    }

    // Takes the first queued chunk and solves it with the lock released, as
    // solving takes long; the lock is held again when the chunk is marked done.
    // The queue must not be empty.
    void solveFirst(std::unique_lock<std::mutex>& lock)
    {
        Chunk* next = queue_.front();
        queue_.pop_front();
        lock.unlock();
        solveChunk(job_, *next);
        lock.lock();
        next->done = true;
    }

    const Job& job_;
    std::mutex mutex_;
    std::condition_variable ready_, finished_;
    std::deque<Chunk*> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

// Fills c from the reader up to a chunk's size; false once the input ends.
// A reader failure is kept in failure, with the rows before it in c.
bool fill(CsvReader& in, std::size_t width, Record& row, Chunk& c, std::exception_ptr& failure)
{
    try {
        while (c.rows < CHUNK_ROWS && c.fields.size() < CHUNK_BYTES) {
            if (!in.next(row)) return false;
            if (row.size() != width) throw Failure(ErrorKind::CsvFieldCount, std::to_string(in.line()));
            c.add(row);
        }
        return true;
    } catch (...) {
        failure = std::current_exception();
        return false;
    }
}

void write(Chunk& c, CsvWriter& out, BatchSummary& summary)
{
    if (c.error) std::rethrow_exception(c.error);
    out.records(c.out);
    summary.rows += c.rows;
    summary.failed += c.failed;
}

// A result column's name; outside SI with its unit, as hk_ft.
void resultColumn(CsvWriter& out, std::string_view name, std::string_view unit, const Units& units)
{
    if (units.system == UnitSystem::SI || unit.empty()) {
        out.field(name);
        return;
    }
    std::string named(name);
    named += '_';
    named += unit;
    out.field(named);
}

// The units of the columns hk, ik, h0 and FLOW_COLUMNS, in that order.
std::array<std::string_view, 3 + FLOW_COLUMNS.size()> resultUnits(const Units& u)
{
    return {u.length, "", u.length, u.velocity, "", u.length, u.velocity, u.length, "", ""};
}

}  // namespace

unsigned defaultJobs()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

BatchSummary runBatch(CsvReader& in, CsvWriter& out, Language lang, const Model& model, unsigned jobs)
{
    Record header;
    if (!in.next(header)) throw Failure(ErrorKind::CsvNoHeader, {});
    Job job;
    job.layout = readHeader(header, in.line());
    job.width = header.size();
    job.lang = lang;
    job.model = model;

    for (std::size_t k = 0; k < job.width; ++k) out.field(header[k]);
    const auto units = resultUnits(*model.units);
    std::size_t next = 0;
    for (std::string_view name : {"hk", "ik", "h0"}) resultColumn(out, name, units[next++], *model.units);
    for (std::string_view name : FLOW_COLUMNS) resultColumn(out, name, units[next++], *model.units);
    for (std::string_view name : {"status", "message"}) out.field(name);
    out.endRecord();

    BatchSummary summary;
    Record row;
    std::exception_ptr failure;
    std::size_t rowsRead = 0;
    jobs = std::max(1u, jobs);
    if (jobs == 1) {
        Chunk c;
        bool more = true;
        while (more) {
            c.clear();
            c.first = rowsRead;
            more = fill(in, job.width, row, c, failure);
            rowsRead += c.rows;
            solveChunk(job, c);
            write(c, out, summary);
        }
    } else {
        // Enough chunks in flight to keep every thread busy while the oldest
        // is written, and no more: memory does not grow with the input.
        std::vector<Chunk> chunks(2 * static_cast<std::size_t>(jobs));
        std::deque<Chunk*> inFlight;
        std::vector<Chunk*> spare;
        for (Chunk& c : chunks) spare.push_back(&c);
        SolverPool pool(job, jobs - 1);
        const auto writeOldest = [&] {
            Chunk* c = inFlight.front();
            pool.await(*c);
            inFlight.pop_front();
            spare.push_back(c);
            write(*c, out, summary);
        };
        bool more = true;
        while (more) {
            while (spare.empty() || (!inFlight.empty() && pool.finished(*inFlight.front()))) writeOldest();
            Chunk* c = spare.back();
            spare.pop_back();
            c->clear();
            c->first = rowsRead;
            more = fill(in, job.width, row, *c, failure);
            rowsRead += c->rows;
            inFlight.push_back(c);
            pool.submit(*c);
        }
        while (!inFlight.empty()) writeOldest();
    }
    if (failure) std::rethrow_exception(failure);
    out.flush();
    return summary;
}

BatchSummary runBatch(std::istream& in, const std::string& inName, std::ostream& out, const std::string& outName,
                      Language lang, const Model& model, unsigned jobs)
{
    CsvReader reader(in, inName);
    CsvWriter writer(out, outName);
    return runBatch(reader, writer, lang, model, jobs);
}

}  // namespace velmora::cli
