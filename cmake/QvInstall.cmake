# Where `cmake --install` puts the programs (prefix /usr/local unless set).
# The three programs live together in one program folder, as they expect:
# the monitor starts Reports and Wizard from its own folder and reads
# "NPA.txt" and the help pages (help/) there. Launchers in bin/ and the
# desktop entries point into it; icons go to the desktop's icon theme.
include(GNUInstallDirs)
set(QV_INSTALL_PROGRAM_DIR "${CMAKE_INSTALL_LIBDIR}/quorvane-verasco"
    CACHE STRING "Program folder of the installed programs, under the prefix")
set(QV_INSTALL_HELP_DIR "${QV_INSTALL_PROGRAM_DIR}/help"
    CACHE STRING "Help pages of the installed programs, under the prefix")
set(QV_INSTALL_ICON_DIR "${CMAKE_INSTALL_DATADIR}/icons/hicolor"
    CACHE STRING "Icon theme folder of the desktop entries' icons, under the prefix")
