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

# The installation: one folder, as the programs look their data files up beside themselves and
# Qt its plugins there too. Not the offscreen platform, the ICO reader nor Qt6Test: only the
# tests use them. scripts/package-windows.sh makes the setup program and the zip from it.
install(TARGETS ${STAND_EDITIONS} standctl RUNTIME DESTINATION .)
foreach(module IN LISTS STAND_WINDOWS_QT_MODULES)
  install(FILES $<TARGET_FILE:Qt6::${module}> DESTINATION .)
endforeach()
install(FILES ${STAND_WINDOWS_RUNTIME} DESTINATION .)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
install(FILES ${STAND_DATA_FILES} DESTINATION .)
install(DIRECTORY data/232Code data/V232Code ${STAND_BIN_DIR}/help DESTINATION .)

# The licence texts of everything installed, and where the sources of the LGPL and GPL parts
# are: the versions come from the packages the DLLs were taken from, and from the record that
# scripts/windows-qt.sh leaves in the Qt it built.
function(stand_debian_source file out)
  execute_process(COMMAND dpkg-query -S ${file} OUTPUT_VARIABLE owner RESULT_VARIABLE rc
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  string(REGEX REPLACE ":.*" "" package "${owner}")
  if(rc EQUAL 0)
    execute_process(COMMAND dpkg-query -W "-f=\${source:Package} \${source:Version}" ${package}
                    OUTPUT_VARIABLE source RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0 OR source STREQUAL "")
    message(FATAL_ERROR "No Debian package owns ${file}: the licence notice could not name its source")
  endif()
  set(${out} "${source}" PARENT_SCOPE)
endfunction()
list(GET STAND_WINDOWS_RUNTIME 0 stdcxx)
list(GET STAND_WINDOWS_RUNTIME 2 winpthread)
stand_debian_source(${stdcxx} STAND_GCC_SOURCE)
stand_debian_source(${winpthread} STAND_WINPTHREADS_SOURCE)
execute_process(COMMAND dpkg-query -S ${stdcxx} OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE ":.*" "" owner "${owner}")
execute_process(COMMAND dpkg-query -W "-f=\${Built-Using}" ${owner} OUTPUT_VARIABLE STAND_GCC_BUILT_USING)
set(qt_record ${QT6_INSTALL_PREFIX}/stand-qt-sources.txt)
if(EXISTS ${qt_record})
  file(STRINGS ${qt_record} STAND_QTBASE_SOURCE REGEX "^qt6-base ")
else()
  # A Qt built before the record was kept: the host's Qt comes from the same Debian release.
  stand_debian_source(/usr/lib/x86_64-linux-gnu/libQt6Core.so.6 STAND_QTBASE_SOURCE)
  message(WARNING "${qt_record} missing; the licence notice names the host's ${STAND_QTBASE_SOURCE}")
endif()
configure_file(packaging/windows/licenses.txt.in ${CMAKE_BINARY_DIR}/licenses/README.txt @ONLY)
set(STAND_LICENSE_FILES
  ${CMAKE_BINARY_DIR}/licenses/README.txt
  "${CMAKE_SOURCE_DIR}/LICENSE|Apache-2.0.txt"
  "/usr/share/common-licenses/LGPL-3|LGPL-3.0.txt"
  "/usr/share/common-licenses/GPL-3|GPL-3.0.txt"
  "/usr/share/doc/libqt6core6/copyright|qt6-base.copyright"
  "/usr/share/doc/libqt6serialport6/copyright|qtserialport.copyright"
  "/usr/share/doc/gcc-mingw-w64-base/copyright|gcc-mingw-w64.copyright"
  "/usr/share/doc/mingw-w64-common/copyright|mingw-w64.copyright")
foreach(entry IN LISTS STAND_LICENSE_FILES)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 source)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} missing: run scripts/setup-deps.sh --windows")
  endif()
  list(LENGTH entry n)
  if(n EQUAL 2)
    list(GET entry 1 name)
    install(FILES ${source} DESTINATION licenses RENAME ${name})
  else()
    install(FILES ${source} DESTINATION licenses)
  endif()
endforeach()

# A stripped installation (cmake --install --strip, as scripts/package-windows.sh does) strips
# the DLLs it installed as well as the programs: the MinGW run-time alone carries 20 MB of symbols.
set(STAND_INSTALLED_DLLS platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
    styles/$<TARGET_FILE_NAME:Qt6::QWindowsVistaStylePlugin>)
foreach(module IN LISTS STAND_WINDOWS_QT_MODULES)
  list(APPEND STAND_INSTALLED_DLLS $<TARGET_FILE_NAME:Qt6::${module}>)
endforeach()
foreach(runtime IN LISTS STAND_WINDOWS_RUNTIME)
  get_filename_component(name ${runtime} NAME)
  list(APPEND STAND_INSTALLED_DLLS ${name})
endforeach()
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  foreach(dll ${STAND_INSTALLED_DLLS})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()")
