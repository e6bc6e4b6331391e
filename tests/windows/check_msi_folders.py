#!/usr/bin/env python3
"""Checks an installer's folders as Windows' validation ICE64 does.

    check_msi_folders.py MSI

Every folder of the Directory table that lies in the user's profile (below one of the profile's
standard folders) and is not itself a standard folder must be removed on uninstall: a
RemoveFile row for that folder with no file name. Otherwise a folder that the install made in a
roaming profile would stay behind. Reads the tables with msiinfo (Debian package msitools).
"""

import subprocess
import sys

PROFILE_FOLDERS = {
    "AdminToolsFolder", "AppDataFolder", "DesktopFolder", "FavoritesFolder", "LocalAppDataFolder",
    "MyPicturesFolder", "NetHoodFolder", "PersonalFolder", "PrintHoodFolder", "ProgramMenuFolder",
    "RecentFolder", "SendToFolder", "StartMenuFolder", "StartupFolder", "TempFolder",
    "TemplateFolder",
}


def table(msi, name):
    """The rows of a table, each a list of its columns, without the three header lines."""
    text = subprocess.run(["msiinfo", "export", msi, name], check=True, capture_output=True,
                          text=True).stdout
    return [line.split("\t") for line in text.splitlines()[3:] if line]


def main():
    msi = sys.argv[1]
    parents = {row[0]: row[1] for row in table(msi, "Directory")}
    removed = {row[3] for row in table(msi, "RemoveFile") if row[2] == ""}

    def in_profile(folder):
        while folder in parents:
            folder = parents[folder]
            if folder in PROFILE_FOLDERS:
                return True
        return False

    missing = sorted(folder for folder in parents
                     if folder not in PROFILE_FOLDERS and in_profile(folder)
                     and folder not in removed)
    for folder in missing:
        print(f"check_msi_folders: ICE64: {folder} is in the user's profile but not removed on "
              "uninstall (no RemoveFolder)", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
