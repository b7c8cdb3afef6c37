# The user interface's translations: resources/translations/tidewick_<language>.ts, English being
# the source language. Compiled with lrelease into the bundle's Contents/Resources/translations.
#
# check-translations runs lupdate over the sources into a copy of each .ts and fails, naming them,
# when a text has no translation yet or a translation's text is gone. It is part of every build
# with TIDEWICK_WERROR (CI); scripts/update-translations.sh refreshes the .ts files after texts change.
#
# The tools come from qt6-l10n-tools (Qt's CMake package for them, in qt6-tools-dev, is not needed).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TIDEWICK_QT_TOOL_HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS}
    /usr/lib/qt6/bin)
find_program(TIDEWICK_LRELEASE NAMES lrelease-qt6 lrelease6 lrelease HINTS ${TIDEWICK_QT_TOOL_HINTS} REQUIRED)
find_program(TIDEWICK_LUPDATE NAMES lupdate-qt6 lupdate6 lupdate HINTS ${TIDEWICK_QT_TOOL_HINTS} REQUIRED)

file(GLOB TIDEWICK_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/*.ts)
set(TIDEWICK_QM_FILES)
foreach(ts ${TIDEWICK_TS_FILES})
  get_filename_component(name ${ts} NAME_WE)
  set(qm ${TIDEWICK_BUNDLE_RESOURCES}/translations/${name}.qm)
  add_custom_command(OUTPUT ${qm}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TIDEWICK_BUNDLE_RESOURCES}/translations
    COMMAND ${TIDEWICK_LRELEASE} -silent ${ts} -qm ${qm}
    DEPENDS ${ts} COMMENT "Compiling the translation ${name}" VERBATIM)
  list(APPEND TIDEWICK_QM_FILES ${qm})
endforeach()
add_custom_target(tidewick_translations ALL DEPENDS ${TIDEWICK_QM_FILES})

if(TIDEWICK_WERROR)
  set(TIDEWICK_TRANSLATIONS_CHECK_ALL ALL)
endif()
add_custom_target(check-translations ${TIDEWICK_TRANSLATIONS_CHECK_ALL}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/check-translations.py
          --lupdate ${TIDEWICK_LUPDATE} --source ${PROJECT_SOURCE_DIR}
          --work ${PROJECT_BINARY_DIR}/translations-check ${TIDEWICK_TS_FILES}
  COMMENT "Checking that every text has its translation" VERBATIM)
