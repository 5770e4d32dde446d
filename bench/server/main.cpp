// zorvane-server under load, on loopback, against baselines measured in the same run:
//   single-document commits per second           vs raw SQLite commits with one fsync each
//   commit-to-snapshot latency, 1,000 and 10,000 listeners on one document
//                                                 vs the same with one listener
//   resident memory with 10,000 idle listeners   vs the idle server
//   1,000 users listening to their songs while 100 of them write
//                                                 vs one user writing alone
//   query of a 5,000-song library                 vs reading the same rows straight from SQLite
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "auth/token_signer.h"
#include "core/random.h"
#include "core/time.h"
#include "load_clients.h"
#include "server_process.h"

namespace zorvane::bench {
namespace {

namespace json = boost::json;
using namespace std::chrono_literals;

// One printed table line with every cell already formatted. `table` gathers rows from the
// benchmarks in run order, and printTable() prints them at the end.
struct Row {
  std::string figure, value, baseline, ratio, goal;
};
std::vector<Row> table;

// fixed(1234.56, 0) gives "1235"; one decimal is the default.
std::string fixed(double value, int decimals = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Nearest rank without interpolation, on a sorted copy: index = floor(p·n), clamped to n − 1. With
// 20 samples, p = 0.99 picks index 19 (the largest) and p = 0.5 picks index 10. An empty set gives
// 0.
double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))];
}

// User plus system processor time of this whole process, including the listener swarm's receiving
// thread.
double ownCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct User {
  std::string uid, token;
};

// Tokens signed with the server's own key: accounts are not needed by the store, and argon2
// hashing of thousands of passwords would only measure the hash.
std::vector<User> makeUsers(const BenchServer& server, std::size_t count) {
  const auto signer = auth::TokenSigner::loadOrCreate(server.dataDir() / "signing-key");
  // Seconds since the epoch. The last two token fields are now and now + 3600, an hour from issue.
  const std::int64_t now = core::nowMicros() / 1000000;
  std::vector<User> users;
  for (std::size_t i = 0; i < count; ++i) {
    // A random 28-character uid for each user.
    const std::string uid = core::randomAlphanumeric(28);
    users.push_back({uid, signer.sign({uid, uid + "@bench.example", now, now + 3600})});
  }
  return users;
}

json::object song(const std::string& uid, const std::string& songId, std::int64_t sent) {
  static const std::string content =
      "{title: Amazing Grace}\n{start_of_verse}\n[G]Amazing [G7]grace, how [C]sweet the [G]sound\n"
      "That [G]saved a [Em]wretch like [D]me\nI [G]once was [G7]lost, but [C]now am [G]found\n"
      "Was [Em]blind but [D]now I [G]see\n{end_of_verse}\n";
  // "id" is "uid:songId", the same key as the document path built in setSong. "sent" is the field
  // the listener swarm reads for latency.
  return {{"id", uid + ":" + songId},     {"songId", songId},      {"userId", uid},
          {"title", "Song " + songId},   {"author", "Traditional"}, {"authorId", nullptr},
          {"content", content},          {"transpose", 0},        {"duration", nullptr},
          {"lastPlayedDatetime", nullptr}, {"shareUserIds", json::array{}}, {"manual", false},
          {"createdAt", "2026-01-01T00:00:00.000Z"}, {"updatedAt", "2026-01-01T00:00:00.000Z"},
          {"sent", sent}};
}

// The body of a commit that sets one document.
std::string setDocument(const std::string& path, json::object data) {
  // A commit body is a "writes" array; this one holds a single set.
  json::object write{{"op", "set"}, {"path", path}, {"data", std::move(data)}};
  return json::serialize(json::object{{"writes", json::array{std::move(write)}}});
}

std::string setSong(const std::string& uid, const std::string& songId, std::int64_t sent) {
  return setDocument("userSongs/" + uid + ":" + songId, song(uid, songId, sent));
}

// The songs a user may read: their own and those shared with them.
json::value ownOrSharedSongs(const std::string& uid) {
  // The uid is spliced into the JSON text as it is; the text is parsed into a value so it can be
  // embedded in other bodies.
  return json::parse(
      R"({"type":"or","filters":[{"type":"where","fieldPath":"userId","opStr":"==","value":")" + uid +
      R"("},{"type":"where","fieldPath":"shareUserIds","opStr":"array-contains","value":")" + uid +
      R"("}]})");
}

// Stores `count` songs of the user in commits of 500.
void seedSongs(unsigned short port, const User& user, std::size_t count) {
  // 5000 songs make 10 commits of 500; 10 songs make one commit of 10.
  for (std::size_t first = 0; first < count; first += 500) {
    json::array writes;
    for (std::size_t i = first; i < std::min(count, first + 500); ++i) {
      const std::string songId = "s" + std::to_string(i);
      writes.push_back(json::object{{"op", "set"}, {"path", "userSongs/" + user.uid + ":" + songId},
                                    {"data", song(user.uid, songId, 0)}});
    }
    unsigned status = 0;
    post(port, "/v1/store/commit", json::serialize(json::object{{"writes", std::move(writes)}}),
         user.token, &status);
    // Any non-200 answer throws, which reaches main's catch; main then removes the scratch
    // directory.
    if (status != 200) throw std::runtime_error("seeding failed");
  }
}

// Raw SQLite in WAL mode with synchronous=FULL, one fsync'd transaction per row, as the floor a
// naive store would stand on.
double rawSqliteCommitsPerSecond(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                   "CREATE TABLE t(id INTEGER PRIMARY KEY, data TEXT);", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO t(id, data) VALUES(?, ?)", -1, &insert, nullptr);
  const std::string data = json::serialize(song("u", "s", 0));
  const auto started = std::chrono::steady_clock::now();
  std::uint64_t commits = 0;
  // Inserts for two seconds, then divides by the elapsed time actually measured.
  while (std::chrono::steady_clock::now() - started < 2s) {
    // Ids cycle through 0 to 49, so from the 51st insert on each one replaces a row. This is the
    // same 50-document cycle the HTTP load uses.
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(commits % 50));
    // SQLITE_STATIC is enough because `data` outlives every step of the statement.
    sqlite3_bind_text(insert, 2, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    ++commits;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  sqlite3_finalize(insert);
  sqlite3_close(db);
  // For example, 1000 commits in 2.01 s give about 497.5 per second.
  return commits / seconds;
}

void commitThroughput(const std::string& binary, const std::filesystem::path& scratch) {
  // The raw baseline runs first, in its own file inside the scratch directory.
  const double baseline = rawSqliteCommitsPerSecond(scratch / "raw.db");
  BenchServer server(binary, scratch / "commits");
  const auto users = makeUsers(server, 64);
  std::vector<HttpLoad::Connection> connections;
  for (const auto& user : users) {
    connections.push_back({"/v1/store/commit", user.token, [uid = user.uid](std::uint64_t n) {
                             return setSong(uid, "s" + std::to_string(n % 50), 0);
                           }});
  }
  // One second of the same load with a separate HttpLoad whose counts are thrown away.
  HttpLoad warmup(server.port(), connections);
  warmup.run(1s);
  HttpLoad load(server.port(), connections);
  const auto duration = 5s;
  // Only 200 answers within the 5 s count. For example, 30000 of them give 6000/s, which meets the
  // 5000/s goal.
  const double perSecond = load.run(duration) / std::chrono::duration<double>(duration).count();
  table.push_back({"single-document commits over HTTP (64 connections)", fixed(perSecond, 0) + "/s",
                   "raw SQLite " + fixed(baseline, 0) + "/s", fixed(perSecond / baseline, 1) + "x",
                   std::string(">= 5000/s ") + (perSecond >= 5000 ? "met" : "MISSED")});
}

// Latency from sending a commit to each listener receiving its snapshot.
std::vector<double> fanOut(BenchServer& server, const User& host, std::size_t listeners,
                           std::size_t* idleRss = nullptr) {
  const std::string path = "sessions/" + host.uid;
  // Writes the document once before anyone listens. The first snapshot each listener gets only
  // marks it ready.
  post(server.port(), "/v1/store/commit", setDocument(path, {{"title", "Warm-up"}, {"sent", 0}}),
       host.token);
  // Every listener gets the same spec with an empty auth message, so they all listen signed out.
  std::vector<ListenerSwarm::Listener> specs(
      listeners, {"", json::serialize(json::object{{"t", "listen"}, {"id", 1}, {"path", path}})});
  ListenerSwarm swarm(server.port(), std::move(specs));
  swarm.connectAll();
  // Waits 500 ms before reading the server's resident size, so the figure shows the listeners
  // connected and idle.
  std::this_thread::sleep_for(500ms);
  if (idleRss) *idleRss = server.residentBytes();
  swarm.startReceiving();
  const auto serverCpu = server.cpuTime();
  const double clientCpu = ownCpuSeconds();
  constexpr int commits = 20;
  // Commits go one at a time. After commit i the loop waits until listeners × i snapshots have
  // arrived; with 1000 listeners that is 3000 after the third commit. The 10 s deadline stops lost
  // snapshots from hanging the run, and the 50 ms gap keeps commits from overlapping.
  for (int i = 1; i <= commits; ++i) {
    const json::object data{{"sessionName", "bench"}, {"title", "Song " + std::to_string(i)},
                            {"author", "Band"}, {"transpose", 0},
                            {"content", "[C]Verse [G]line [Am]of the [F]song"}, {"sent", nowNanos()}};
    post(server.port(), "/v1/store/commit", setDocument(path, data), host.token);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (swarm.snapshotsReceived() < listeners * i && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(50ms);
  }
  const auto serverUsed = server.cpuTime();
  // The processor time used during the 20 commits, divided by 20 and given in milliseconds.
  std::cerr << listeners << " listeners, processor time per commit: server "
            << fixed((serverUsed.user - serverCpu.user) * 1000 / commits) << " ms user + "
            << fixed((serverUsed.system - serverCpu.system) * 1000 / commits) << " ms kernel, load client "
            << fixed((ownCpuSeconds() - clientCpu) * 1000 / commits) << " ms\n";
  // Stops the receiving thread first, so no sample is appended while the latencies are taken.
  swarm.stop();
  return swarm.takeLatencies();
}

void fanOutLatencyAndMemory(const std::string& binary, const std::filesystem::path& scratch) {
  BenchServer server(binary, scratch / "fanout");
  const auto users = makeUsers(server, 1);
  // The server's resident size before any listener connects.
  const std::size_t idleServer = server.residentBytes();
  // One listener on the same server and document gives the baseline percentiles.
  const auto single = fanOut(server, users[0], 1);
  const double baseP50 = percentile(single, 0.5), baseP99 = percentile(single, 0.99);
  for (std::size_t count : {1000u, 10000u}) {
    std::size_t withListeners = 0;
    const auto samples = fanOut(server, users[0], count, &withListeners);
    const double p50 = percentile(samples, 0.5), p99 = percentile(samples, 0.99);
    // Complete only if every listener sent a sample for each of the 20 commits fanOut makes.
    const bool complete = samples.size() == count * 20;
    table.push_back({"commit to snapshot, " + std::to_string(count) + " listeners on one document, p50/p99",
                     fixed(p50) + " / " + fixed(p99) + " ms" + (complete ? "" : " (LOST SNAPSHOTS)"),
                     "1 listener " + fixed(baseP50) + " / " + fixed(baseP99) + " ms",
                     fixed(p99 / baseP99, 1) + "x (p99)",
                     count == 10000 ? std::string("p99 < 100 ms ") + (p99 < 100 ? "met" : "MISSED") : ""});
    if (count == 10000) {
      // Bytes to megabytes, at 1048576 bytes per MB.
      const double megabytes = withListeners / 1048576.0;
      table.push_back({"resident memory, 10000 idle listeners", fixed(megabytes) + " MB",
                       "idle server " + fixed(idleServer / 1048576.0) + " MB",
                       fixed(double(withListeners) / idleServer, 1) + "x",
                       std::string("< 200 MB ") + (megabytes < 200 ? "met" : "MISSED")});
    }
  }
}

// Users listening to their own songs while some of them write; answers latencies.
std::vector<double> ownSongs(BenchServer& server, const std::vector<User>& users, std::size_t writers,
                             std::uint64_t* commits) {
  std::vector<ListenerSwarm::Listener> specs;
  for (const auto& user : users) {
    // Each listener authenticates with its user's token, then listens to the userSongs query for
    // songs it owns or that are shared with it.
    specs.push_back({json::serialize(json::object{{"t", "auth"}, {"idToken", user.token}}),
                     json::serialize(json::object{{"t", "listen"}, {"id", 1}, {"collection", "userSongs"},
                                                  {"where", ownOrSharedSongs(user.uid)}})});
  }
  ListenerSwarm swarm(server.port(), std::move(specs));
  swarm.connectAll();
  swarm.startReceiving();
  std::vector<HttpLoad::Connection> connections;
  for (std::size_t i = 0; i < writers; ++i) {
    // Writer i is users[i], so the first `writers` users write. Song ids cycle s0 to s9, the ten
    // that manyUsers seeds, so each write replaces an existing song.
    connections.push_back({"/v1/store/commit", users[i].token, [uid = users[i].uid](std::uint64_t n) {
                             return setSong(uid, "s" + std::to_string(n % 10), nowNanos());
                           }});
  }
  // A 100 ms pause after each answer holds every writer to at most about 10 commits per second.
  HttpLoad load(server.port(), connections, 100ms);
  load.run(5s);
  *commits = load.completed();
  // One more second so snapshots of the last commits can arrive before receiving stops.
  std::this_thread::sleep_for(1s);
  swarm.stop();
  return swarm.takeLatencies();
}

void manyUsers(const std::string& binary, const std::filesystem::path& scratch) {
  BenchServer server(binary, scratch / "users");
  const auto users = makeUsers(server, 1000);
  // Ten songs per user, s0 to s9, one commit each.
  for (const auto& user : users) seedSongs(server.port(), user, 10);
  std::uint64_t aloneCommits = 0, commits = 0;
  // The baseline: a single user who is both the only listener and the only writer.
  const auto alone = ownSongs(server, {users[0]}, 1, &aloneCommits);
  const auto samples = ownSongs(server, users, 100, &commits);
  table.push_back({"commit to snapshot, 1000 users on their songs, 100 writing, p50/p99",
                   fixed(percentile(samples, 0.5)) + " / " + fixed(percentile(samples, 0.99)) + " ms (" +
                       std::to_string(commits) + " commits, " + std::to_string(samples.size()) + " snapshots)",
                   "1 user alone " + fixed(percentile(alone, 0.5)) + " / " + fixed(percentile(alone, 0.99)) + " ms",
                   fixed(percentile(samples, 0.99) / percentile(alone, 0.99), 1) + "x (p99)", ""});
}

double rawRead(const std::filesystem::path& database, const std::string& uid) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* select = nullptr;
  sqlite3_prepare_v2(db, "SELECT data FROM documents WHERE collection = 'userSongs' AND id >= ? AND id < ?",
                     -1, &select, nullptr);
  // ';' follows ':' in ASCII, so the range [uid:, uid;) covers exactly the ids that begin with
  // "uid:".
  const std::string from = uid + ":", to = uid + ";";
  std::vector<double> times;
  for (int round = 0; round < 30; ++round) {
    const auto started = std::chrono::steady_clock::now();
    // Binding sits inside the timed part, so each round measures bind, scan and reset.
    sqlite3_bind_text(select, 1, from.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, to.c_str(), -1, SQLITE_STATIC);
    std::size_t bytes = 0;
    while (sqlite3_step(select) == SQLITE_ROW) bytes += sqlite3_column_bytes(select, 0);
    sqlite3_reset(select);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  sqlite3_finalize(select);
  sqlite3_close(db);
  return percentile(times, 0.5);
}

void libraryQuery(const std::string& binary, const std::filesystem::path& scratch) {
  BenchServer server(binary, scratch / "query");
  // One user with 5000 songs plus 40 users with 500 each gives 25000 songs, as the row title says.
  const auto users = makeUsers(server, 41);
  seedSongs(server.port(), users[0], 5000);
  for (std::size_t i = 1; i < users.size(); ++i) seedSongs(server.port(), users[i], 500);
  const std::string body = json::serialize(
      json::object{{"collection", "userSongs"}, {"where", ownOrSharedSongs(users[0].uid)}});
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int round = 0; round < 30; ++round) {
    const auto started = std::chrono::steady_clock::now();
    // Each round opens a fresh connection, so the connect counts in the timing. The size reported
    // is that of the last answer.
    bytes = post(server.port(), "/v1/store/query", body, users[0].token).size();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  // Reads the server's own database file, while the server is still running, as the baseline.
  const double baseline = rawRead(server.dataDir() / "zorvane.db", users[0].uid);
  table.push_back({"query of a 5000-song library among 25000 songs, p50/p99",
                   fixed(percentile(times, 0.5)) + " / " + fixed(percentile(times, 0.99)) + " ms (" +
                       fixed(bytes / 1048576.0) + " MB)",
                   "raw SQLite read " + fixed(baseline) + " ms",
                   fixed(percentile(times, 0.5) / baseline, 1) + "x (p50)", ""});
}

void printTable() {
  // The starting widths are the lengths of the header words.
  std::size_t widths[5] = {6, 5, 8, 5, 4};
  const Row header{"figure", "value", "baseline", "ratio", "goal"};
  auto measure = [&](const Row& row) {
    const std::string* cells[] = {&row.figure, &row.value, &row.baseline, &row.ratio, &row.goal};
    for (int i = 0; i < 5; ++i) widths[i] = std::max(widths[i], cells[i]->size());
  };
  measure(header);
  for (const auto& row : table) measure(row);
  auto print = [&](const Row& row) {
    const std::string* cells[] = {&row.figure, &row.value, &row.baseline, &row.ratio, &row.goal};
    // Each cell is padded to its column width plus two spaces, the last column included.
    for (int i = 0; i < 5; ++i) std::cout << *cells[i] << std::string(widths[i] - cells[i]->size() + 2, ' ');
    std::cout << "\n";
  };
  print(header);
  for (const auto& row : table) print(row);
}

}  // namespace
}  // namespace zorvane::bench

int main(int argc, char** argv) {
  using namespace zorvane::bench;
  if (argc < 2) {
    std::cerr << "usage: zorvane-server-bench PATH-TO-zorvane-server [commits|fanout|users|query]...\n";
    return 2;
  }
  // 10,000 listeners need as many sockets on each side.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  // 10500 leaves room above the 10,000 listener sockets for the process's other files.
  if (files.rlim_cur < 10500) std::cerr << "warning: only " << files.rlim_cur << " open files allowed\n";

  std::string pattern = (std::filesystem::temp_directory_path() / "zorvane-bench-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer itself, so it needs the string's writable data().
  const std::filesystem::path scratch = mkdtemp(pattern.data());
  // The remaining arguments pick benchmarks by name; none picks all four.
  std::vector<std::string> parts(argv + 2, argv + argc);
  auto wanted = [&](const std::string& part) {
    return parts.empty() || std::find(parts.begin(), parts.end(), part) != parts.end();
  };
  try {
    std::cout << "zorvane-server on loopback, " << std::thread::hardware_concurrency()
              << " cores, load client in the same machine\n";
    if (wanted("commits")) commitThroughput(argv[1], scratch);
    if (wanted("fanout")) fanOutLatencyAndMemory(argv[1], scratch);
    if (wanted("users")) manyUsers(argv[1], scratch);
    if (wanted("query")) libraryQuery(argv[1], scratch);
  } catch (const std::exception& error) {
    std::cerr << "benchmark failed: " << error.what() << "\n";
    // The scratch directory is removed on failure too, but the table is printed only after a run
    // in which every selected benchmark succeeded.
    std::filesystem::remove_all(scratch);
    return 1;
  }
  std::filesystem::remove_all(scratch);
  printTable();
  return 0;
}
