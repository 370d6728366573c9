/** \file data_file.h
 *  \brief Writing a file all or nothing: a picture, a document, a table for the spreadsheet.
 *  The bytes go to a file beside it, which takes its place only once every one of them is on
 *  the disk; a full disk, a USB key pulled out or a share gone leave the old file as it was.
 */
#pragma once

#include <QString>
#include <functional>
#include <string>

class QIODevice;

namespace ondes::qt {

/// Writes the file at `path` through `write`, which puts its bytes on the device it is given
/// (as they come: nothing need be held in memory) and returns what went wrong, in French, or
/// nothing. The bytes go to a file beside the old one, which replaces it only once they are
/// all written, flushed and synced to the disk, every step checked; on any failure the old
/// file is untouched and nothing else is left behind. Only a regular file is replaced (a
/// link is followed to one, and stays); anything else at that name (a device, a pipe, a
/// folder, a link to nothing) is refused. Empty on success, else what went wrong, in French:
/// for a message in a window as for the command line.
QString writeWholeFile(const QString& path, const std::function<QString(QIODevice&)>& write);

/// Writes `text` (UTF-8 bytes) to `path` in the same way.
QString saveText(const QString& path, const std::string& text);

/// A system error number (errno) said in French, for a user: "plus de place sur le disque".
QString systemErrorText(int error);

}  // namespace ondes::qt
