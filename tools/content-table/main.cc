// zorvane-content-table: turns a folder of built interface files into the C++ source of the
// desktop program's embedded content table.
//
//   zorvane-content-table [--alias /404.html=/index.html]... INPUT_DIR OUTPUT.cc
//
// Every regular file under INPUT_DIR becomes an entry keyed by its absolute path ("/" + its
// path relative to INPUT_DIR). Bodies are Brotli-compressed at the highest quality; files with
// identical content share one body. An alias adds its path with the body of its target when the
// folder does not already hold that path. The output is rewritten only when it changes, so an
// unchanged interface build does not recompile the program.
#include <brotli/encode.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "table_writer.h"

namespace fs = std::filesystem;
using zorvane::content_table::Body;
using zorvane::content_table::Entry;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string Compress(const std::string& data) {
  std::string out(BrotliEncoderMaxCompressedSize(data.size()), '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC, data.size(),
                             reinterpret_cast<const uint8_t*>(data.data()), &size,
                             reinterpret_cast<uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(size);
  return out;
}

// Collects the folder's files, compressing each distinct content once.
class TableBuilder {
 public:
  void AddFolder(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink)) {
      if (item.is_regular_file()) files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      Add("/" + fs::relative(file, root).generic_string(), ReadFile(file));
    }
  }

  // Adds `path` sharing the body of `target` unless `path` is already present.
  void AddAlias(const std::string& path, const std::string& target) {
    if (index_.count(path)) return;
    auto found = index_.find(target);
    if (found == index_.end()) throw std::runtime_error("alias target " + target + " is not in the folder");
    index_[path] = entries_.size();
    entries_.push_back({path, entries_[found->second].body});
  }

  const std::vector<Entry>& entries() const { return entries_; }
  const std::vector<Body>& bodies() const { return bodies_; }

 private:
  void Add(const std::string& path, const std::string& content) {
    auto [body, inserted] = body_by_content_.try_emplace(content, bodies_.size());
    if (inserted) bodies_.push_back({Compress(content), content.size()});
    index_[path] = entries_.size();
    entries_.push_back({path, body->second});
  }

  std::vector<Entry> entries_;
  std::vector<Body> bodies_;
  std::map<std::string, std::size_t> index_;
  std::map<std::string, std::size_t> body_by_content_;
};

void WriteIfChanged(const fs::path& path, const std::string& content) {
  if (fs::exists(path) && ReadFile(path) == content) return;
  const fs::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) throw std::runtime_error("cannot write " + temporary.string());
  }
  fs::rename(temporary, path);
}

int Usage() {
  std::cerr << "usage: zorvane-content-table [--alias PATH=TARGET]... INPUT_DIR OUTPUT.cc\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<std::string, std::string>> aliases;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--alias" && i + 1 < argc) {
      const std::string spec = argv[++i];
      const auto eq = spec.find('=');
      if (eq == std::string::npos) return Usage();
      aliases.emplace_back(spec.substr(0, eq), spec.substr(eq + 1));
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return Usage();

  try {
    const fs::path input = positional[0];
    if (!fs::is_directory(input)) throw std::runtime_error(input.string() + " is not a folder");
    TableBuilder builder;
    builder.AddFolder(input);
    for (const auto& [path, target] : aliases) builder.AddAlias(path, target);

    std::ostringstream source;
    zorvane::content_table::WriteTableSource(source, input.filename().string(), builder.entries(),
                                             builder.bodies());
    WriteIfChanged(positional[1], source.str());
  } catch (const std::exception& e) {
    std::cerr << "zorvane-content-table: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
