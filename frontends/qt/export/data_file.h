/** \file data_file.h
 *  \brief Writing a table for the spreadsheet to a file, all or nothing.
 */
#pragma once

#include <QString>
#include <string>

namespace ondes::qt {

/// Writes `text` (UTF-8 bytes) to `path` through a temporary file that replaces it only once
/// complete: a file that cannot be written leaves nothing behind, and an old one unharmed.
/// Empty on success, else what went wrong, in French.
QString saveText(const QString& path, const std::string& text);

}  // namespace ondes::qt
