// Outputs a run writes as one, under the rule of image/output_file.h: every regular file is
// first written beside its name (a folder that does not exist yet, as a whole, beside its
// name) and put in place only once all of them are written whole, so that a failure (a full
// disk) leaves none of them and every earlier file as it was. A pipe or a device is written as
// it is, after the files are ready and before they are put in place. A run asked to end
// (OutputFile::GiveUpWaitingWhen) puts none in place.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace image {

// Why `folder` cannot take an output folder of files named `names`, or empty: it is not a
// folder, it holds anything and `overwrite` is off, its parent is missing or cannot be
// written, or one of the names is taken by what cannot be replaced (a directory, a link, a
// pipe). Looks only; creates nothing.
std::string WhyNotOutputFolder(const std::string& folder, std::span<const std::string> names,
                               bool overwrite);

class OutputSet {
 public:
  OutputSet() = default;
  OutputSet(const OutputSet&) = delete;
  OutputSet& operator=(const OutputSet&) = delete;
  // Whatever was staged and not put in place is removed.
  ~OutputSet();

  // `option` names the output in a failure's line ("-o").
  void AddFile(const std::string& option, const std::string& path, std::vector<uint8_t> bytes,
               mode_t mode = 0644);
  // FOLDER/NAME; files of one folder go in place together.
  void AddFolderFile(const std::string& option, const std::string& folder, const std::string& name,
                     std::vector<uint8_t> bytes);
  // Writes them all. False, with `error` one line naming the output that failed, why, and
  // what was written (nothing, unless a pipe took part of what it was sent).
  bool Write(bool overwrite, std::string& error);

 private:
  struct File {
    std::string option;
    std::string path;
    // The folder's whole path; empty for a file of its own.
    std::string folder;
    std::vector<uint8_t> bytes;
    mode_t mode;
    std::string staged;
  };
  struct NewFolder {
    std::string path;
    std::string staged;
  };

  // The folder of a folder's file as the command line spelled it.
  static std::string ShownFolder(const File& file);
  bool Stage(File& file, std::string& error);
  bool Send(File& file, std::string& error);
  bool PutInPlace(bool overwrite, std::string& error);
  NewFolder* NewFolderOf(const std::string& folder);
  std::string WrittenSoFar() const;
  void RemoveStaged();

  std::vector<File> files_;
  std::vector<NewFolder> new_folders_;
  std::vector<std::string> written_;
};

}  // namespace image
