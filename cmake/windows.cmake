# SPDX-License-Identifier: Apache-2.0
# SPDX-FileCopyrightText: 2026 Stand console team
# On Windows the programs find their DLLs and Qt's plugins beside themselves: the build copies
# them into bin/, so that bin/ runs as an installation does (under Wine here, for the tests).
set(STAND_WINDOWS_DLLS)
foreach(module Core Gui Widgets Network SerialPort Test)
  list(APPEND STAND_WINDOWS_DLLS $<TARGET_FILE:Qt6::${module}>)
endforeach()
# MinGW's own run-time, which Qt's DLLs need too.
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  # Without the file, the compiler answers with the bare name.
  if(NOT IS_ABSOLUTE "${runtime_path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${runtime}")
  endif()
  list(APPEND STAND_WINDOWS_DLLS ${runtime_path})
endforeach()
# The desktop's platform, the offscreen one the tests use, and the native style.
add_custom_target(stand_windows_runtime ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${STAND_BIN_DIR}/platforms ${STAND_BIN_DIR}/styles
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${STAND_WINDOWS_DLLS} ${STAND_BIN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
          $<TARGET_FILE:Qt6::QOffscreenIntegrationPlugin> ${STAND_BIN_DIR}/platforms
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>
          ${STAND_BIN_DIR}/styles
  COMMENT "Copying the Qt and MinGW DLLs beside the programs")
# make-guide runs during the build.
add_dependencies(make-guide stand_windows_runtime)
