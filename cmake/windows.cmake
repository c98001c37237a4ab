# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# On Windows the programs find their DLLs and Qt's plugins beside themselves: the build copies
# them into bin/, so that bin/ runs as an installation does (under Wine here, for the tests).
set(STAND_WINDOWS_QT_MODULES Core Gui Widgets Network SerialPort)
set(STAND_WINDOWS_DLLS)
foreach(module IN LISTS STAND_WINDOWS_QT_MODULES)
  list(APPEND STAND_WINDOWS_DLLS $<TARGET_FILE:Qt6::${module}>)
endforeach()
# MinGW's own run-time, which Qt's DLLs need too.
set(STAND_WINDOWS_RUNTIME)
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Without the file, the compiler answers with the bare name.
  if(NOT IS_ABSOLUTE "${runtime_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${runtime}")
  endif()
  file(REAL_PATH ${runtime_path} runtime_path)
  list(APPEND STAND_WINDOWS_RUNTIME ${runtime_path})
endforeach()
list(APPEND STAND_WINDOWS_DLLS ${STAND_WINDOWS_RUNTIME})
# The desktop's platform, the offscreen one the tests use, the native style, and the ICO reader
# the icon test reads the programs' icons back with; the last three only for the tests.
add_custom_target(stand_windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAND_BIN_DIR}/platforms ${STAND_BIN_DIR}/styles
          ${STAND_BIN_DIR}/imageformats
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${STAND_WINDOWS_DLLS} $<TARGET_FILE:Qt6::Test>
          ${STAND_BIN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
          $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${STAND_BIN_DIR}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
          ${STAND_BIN_DIR}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QICOPlugin> ${STAND_BIN_DIR}/imageformats
  COMMENT "Copying the Qt and MinGW DLLs beside the programs")
# make-guide and make-icons run during the build.
add_dependencies(make-guide stand_windows_runtime)
add_dependencies(make-icons stand_windows_runtime)

# Each program's version resource, and each edition's icon, drawn by make-icons as the Linux
# menu's icons are.
set(STAND_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(STAND_ICONS)
foreach(edition IN LISTS STAND_EDITIONS)
  list(APPEND STAND_ICONS ${STAND_ICON_DIR}/${edition}.ico)
endforeach()
add_custom_command(OUTPUT ${STAND_ICONS}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:make-icons> --ico ${STAND_ICON_DIR}
  DEPENDS make-icons
  COMMENT "Drawing the editions' .ico files")
add_custom_target(stand_icons DEPENDS ${STAND_ICONS})

set(STAND_DESCRIPTIONS
  "Brenvik stand console" "Tolmari stand console" "Quessa stand console" "Lunderel stand console")
foreach(program description IN ZIP_LISTS STAND_EDITIONS STAND_DESCRIPTIONS)
  set(rc ${CMAKE_BINARY_DIR}/resources/${program}.rc)
  set(STAND_RC_NAME ${program})
  set(STAND_RC_DESCRIPTION ${description})
  set(STAND_RC_ICON "IDI_ICON1 ICON \"${STAND_ICON_DIR}/${program}.ico\"") # the name Qt looks for
  configure_file(packaging/windows/program.rc.in ${rc} @ONLY)
  target_sources(${program} PRIVATE ${rc})
  # windres reports no dependencies: a new icon must rebuild the resource.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${program} PROPERTIES
    OBJECT_DEPENDS ${STAND_ICON_DIR}/${program}.ico)
  add_dependencies(${program} stand_icons)
endforeach()
set(STAND_RC_NAME standctl)
set(STAND_RC_DESCRIPTION "standctl, stands from the command line")
set(STAND_RC_ICON "")
configure_file(packaging/windows/program.rc.in ${CMAKE_BINARY_DIR}/resources/standctl.rc @ONLY)
target_sources(standctl PRIVATE ${CMAKE_BINARY_DIR}/resources/standctl.rc)

