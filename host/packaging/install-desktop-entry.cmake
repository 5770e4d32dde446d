# Install-time step: writes share/applications/zorvane.desktop for the chosen prefix and, for a
# direct install (no DESTDIR), makes it the user's handler of zorvane:// links.
set(applications "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
set(ZORVANE_EXECUTABLE "${CMAKE_INSTALL_PREFIX}/bin/zorvane")
# Quoted only when it must be: the generic xdg-open takes the first word of Exec literally.
if(ZORVANE_EXECUTABLE MATCHES "[^A-Za-z0-9/._+-]")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" escaped "${ZORVANE_EXECUTABLE}")
  set(ZORVANE_EXECUTABLE "\"${escaped}\"")
endif()
configure_file(${ZORVANE_DESKTOP_TEMPLATE} ${applications}/zorvane.desktop @ONLY)
message(STATUS "Installing: ${applications}/zorvane.desktop")

if("$ENV{DESTDIR}" STREQUAL "")
  find_program(UPDATE_DESKTOP_DATABASE update-desktop-database)
  if(UPDATE_DESKTOP_DATABASE)
    execute_process(COMMAND ${UPDATE_DESKTOP_DATABASE} ${applications})
  endif()
  find_program(XDG_MIME xdg-mime)
  if(XDG_MIME)
    # xdg-mime looks for the entry in the XDG data directories; name this prefix's first.
    set(ENV{XDG_DATA_DIRS} "${CMAKE_INSTALL_PREFIX}/share:$ENV{XDG_DATA_DIRS}")
    execute_process(COMMAND ${XDG_MIME} default zorvane.desktop x-scheme-handler/zorvane RESULT_VARIABLE failed)
    if(failed)
      message(WARNING "Could not register zorvane:// links with xdg-mime")
    else()
      message(STATUS "Registered zorvane.desktop as the handler of zorvane:// links")
    endif()
  endif()
endif()
