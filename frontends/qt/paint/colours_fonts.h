/** \file colours_fonts.h
 *  \brief The model's colours and fonts as Qt's, and what a caption shows.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "toolkit/controls.h"

namespace ondes::qt {

QColor toQColor(Colour c);
/// The classic faces map to Liberation Sans; a point is 20 twips.
QFont toQFont(const Font& f);
/// What a caption shows: the symbol set's "l" is lambda.
QString shownCaption(const std::string& caption, const Font& f);

}  // namespace ondes::qt
