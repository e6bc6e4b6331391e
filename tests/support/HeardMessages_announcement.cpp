#include "support/HeardMessages.h"

namespace tellwisp::testing {

std::optional<QStringList> HeardMessages(const QWidget& /*window*/)
{
    return std::nullopt;
}

} // namespace tellwisp::testing
