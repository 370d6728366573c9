/** \file forms.h
 *  \brief The program's forms by name, and the one it starts on. */
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/toolkit.h"

namespace ondes {

std::vector<FormEntry> programForms();
inline constexpr std::string_view startupForm = "Form1";

}  // namespace ondes
