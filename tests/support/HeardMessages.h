#pragma once

#include <QStringList>

#include <optional>

class QAccessibleInterface;
class QWidget;

namespace tellwisp::testing {

// What screen readers have been told without asking, in order, as far as the window itself
// shows it: none where the window speaks through announcements, which Qt hands only to a
// platform bridge (the offscreen platform has none; the Orca test hears them).
std::optional<QStringList> HeardMessages(const QWidget& window);

// The count that a screen reader reads with a field: its label's name, or its help text.
QString CountReadWith(QAccessibleInterface* field);

} // namespace tellwisp::testing
