#!/usr/bin/perl
# A small X client for two things that a desktop does and the X utilities at hand do not:
#
#   x11.pl DISPLAY_NUMBER close WINDOW
#       what a window manager does for the close button: a WM_DELETE_WINDOW message of the
#       WM_PROTOCOLS kind to the client that made the window;
#   x11.pl DISPLAY_NUMBER keys KEYSYM...
#       a keyboard layout with these keysyms: each goes on a spare key, so that xdotool types
#       it with a plain key press instead of mapping a key for a moment (which races with the
#       program reading the keyboard map again).
#
# It speaks the core protocol over the server's local socket, without authorisation, as Xvfb
# allows by default. Every request is followed by a round trip, so the server has carried it
# out when this ends; an error fails it.
use strict;
use warnings;
use IO::Socket::UNIX;

my ($display, $command, @arguments) = @ARGV;
die "usage: x11.pl DISPLAY_NUMBER close WINDOW | keys KEYSYM...\n" unless defined $command;

my $x = IO::Socket::UNIX->new(Peer => "/tmp/.X11-unix/X$display")
    or die "cannot reach X server :$display: $!\n";

sub Read {
    my $size = shift;
    my $buffer = '';
    while (length $buffer < $size) {
        my $got = sysread($x, $buffer, $size - length $buffer, length $buffer);
        die "X server closed the connection\n" unless $got;
    }
    return $buffer;
}

sub Write {
    my $bytes = shift;
    syswrite($x, $bytes) == length $bytes or die "cannot write to X server: $!\n";
}

# The next reply, 32 bytes and its extra data; an error fails. Events that come in between
# (changing the keyboard map sends MappingNotify to every client) are skipped.
sub Reply {
    my $what = shift;
    while (1) {
        my $packet = Read(32);
        my ($kind, $code) = unpack('C C', $packet);
        die "X server reported error $code for $what\n" if $kind == 0;
        return $packet . Read(4 * unpack('x4 V', $packet)) if $kind == 1;
        # A generic event (35) carries extra data too.
        Read(4 * unpack('x4 V', $packet)) if ($kind & 0x7f) == 35;
    }
}

# GetInputFocus, answered only after everything sent before has been carried out.
sub RoundTrip {
    Write(pack('C x v', 43, 1));
    Reply(shift);
}

# Connection set-up: little-endian, protocol 11.0, no authorisation.
Write(pack('a1 x v v v v x2', 'l', 11, 0, 0, 0));
my $head = Read(8);
my $setup = Read(4 * unpack('x6 v', $head));
die "X server refused the connection\n" unless unpack('C', $head) == 1;
my ($minKeycode, $maxKeycode) = unpack('x26 C C', $setup);

sub Atom {
    my $name = shift;
    my $padding = (4 - length($name) % 4) % 4;
    Write(pack('C C v v x2 a*', 16, 1, 2 + (length($name) + $padding) / 4, length $name,
               $name . "\0" x $padding));
    my $atom = unpack('x8 V', Reply("InternAtom $name"));
    die "X server has no atom $name\n" unless $atom;
    return $atom;
}

if ($command eq 'close') {
    my ($window) = @arguments;
    my $protocols = Atom('WM_PROTOCOLS');
    my $delete = Atom('WM_DELETE_WINDOW');
    # SendEvent with no event mask goes to the window's client. ClientMessage, format 32, with
    # the protocol and CurrentTime as its data.
    Write(pack('C C v V V', 25, 0, 11, $window, 0)
          . pack('C C v V V V V V V V', 33, 32, 0, $window, $protocols, $delete, 0, 0, 0, 0));
    RoundTrip('SendEvent');
} elsif ($command eq 'keys') {
    my $count = $maxKeycode - $minKeycode + 1;
    Write(pack('C x v C C x2', 101, 2, $minKeycode, $count));
    my $reply = Reply('GetKeyboardMapping');
    my $perKeycode = unpack('x C', $reply);
    my @keysyms = unpack('V*', substr($reply, 32));
    my (%present, @spare);
    for my $index (0 .. $count - 1) {
        my @row = @keysyms[$index * $perKeycode .. ($index + 1) * $perKeycode - 1];
        $present{$_} = 1 for grep { $_ } @row;
        push @spare, $minKeycode + $index unless grep { $_ } @row;
    }
    for my $keysym (@arguments) {
        next if $present{$keysym};
        my $keycode = shift @spare or die "no spare key left for keysym $keysym\n";
        # ChangeKeyboardMapping: one keycode, one keysym.
        Write(pack('C C v C C x2 V', 100, 1, 3, $keycode, 1, $keysym));
        RoundTrip("ChangeKeyboardMapping $keycode");
        $present{$keysym} = 1;
    }
} else {
    die "unknown command $command\n";
}
