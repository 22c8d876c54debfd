#pragma once
// A folder tree copied to a new folder: only folders and regular files are
// copied, each opened without following a link, so a link in the source
// (to a secret, a large folder, or the root) is never followed, and a FIFO or
// device never blocks the copy.
#include <functional>
#include <string>

namespace platform {

// Copies the tree at `from` into the folder `to`, which is made and must not
// exist yet (paths as in Files.hpp: relative ones beneath the current folder).
// Every link and special file in the tree is left out and told to `skipped`
// with its path and why. The copy is on the disk when this returns true; on
// false, error says why and `to` may hold part of the tree.
bool CopyFolderTree(const std::string& from, const std::string& to,
                    const std::function<void(const std::string& path, const char* why)>& skipped, std::string& error);

// Removes the tree at path: entries are removed, never followed (a link in it
// goes, its target stays). False when something stays.
bool RemoveTree(const std::string& path);

}  // namespace platform
