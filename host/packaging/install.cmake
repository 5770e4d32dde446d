# Installation of the desktop program: the executable, its desktop entry (which declares the
# zorvane:// scheme) and its icons. The entry is written at install time so that it names the
# executable under the prefix actually installed to (`cmake --install --prefix ...`). Without
# DESTDIR the scheme is also registered for the installing user.
set(ZORVANE_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS zorvane RUNTIME DESTINATION bin)
foreach(size 32 128 256)
  install(FILES ${ZORVANE_PACKAGING_DIR}/icons/${size}x${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME zorvane.png)
endforeach()
install(FILES ${ZORVANE_PACKAGING_DIR}/icons/zorvane.svg DESTINATION share/icons/hicolor/scalable/apps)
install(CODE "set(ZORVANE_DESKTOP_TEMPLATE \"${ZORVANE_PACKAGING_DIR}/zorvane.desktop.in\")")
install(SCRIPT ${ZORVANE_PACKAGING_DIR}/install-desktop-entry.cmake)
