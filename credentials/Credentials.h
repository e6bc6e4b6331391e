#pragma once

#include <QString>

namespace tellwisp {

// The app's keys at the push service, read once at start-up and never changed.
struct Credentials
{
    QString appId;
    QString secret;
};

} // namespace tellwisp
