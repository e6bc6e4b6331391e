#pragma once

// Hands a push request to the curl tool.
//
// curl gets everything through a config file on its standard input ("--config -"): the method,
// the three header lines, the body and the URL, in that order. Nothing the user typed and no
// credential appears on curl's command line, where every user of the machine could read it, and
// the body is not bound by the 128 KiB that Linux allows a single argument. It is bound by
// curl's own limit on a config line instead: 100 KiB in curl 7.88, which only URL fields of
// tens of thousands of characters can reach; curl then refuses the config and sends nothing.
// curl still reads the user's own .curlrc first, as it would for a plain command line.

#include "push/PushRequest.h"

#include <QByteArray>
#include <QStringList>

namespace tellwisp {

class Platform;

inline constexpr char CurlProgram[] = "curl";

QStringList CurlArguments();

// The config text for `request`: one option a line, each value quoted and escaped so that curl
// reads back exactly the request's text, encoded as UTF-8. A header whose value is empty or
// blank is written as "name;": curl would leave out "name:" but sends "name;" as an empty header.
QByteArray CurlConfig(const PushRequest& request);

// Starts curl with the request and returns at once; nothing is reported if that fails.
void SendPushRequest(const PushRequest& request, Platform& platform);

} // namespace tellwisp
