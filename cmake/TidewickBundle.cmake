# The build produces a relocatable bundle directory: Tidewick.app/Contents/{MacOS,Resources}.
set(TIDEWICK_BUNDLE_DIR ${PROJECT_BINARY_DIR}/Tidewick.app)
set(TIDEWICK_BUNDLE_MACOS ${TIDEWICK_BUNDLE_DIR}/Contents/MacOS)
set(TIDEWICK_BUNDLE_RESOURCES ${TIDEWICK_BUNDLE_DIR}/Contents/Resources)
file(MAKE_DIRECTORY ${TIDEWICK_BUNDLE_MACOS} ${TIDEWICK_BUNDLE_RESOURCES})

# Place an executable target in the bundle's resources folder (helper programs such as tidewick-db).
function(tidewick_bundle_resource_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TIDEWICK_BUNDLE_RESOURCES})
endfunction()

set(TIDEWICK_HOME_PAGE "https://tidewick.fenlow.se/" CACHE STRING "The maker's home page (ends in /)")
set(TIDEWICK_SUPPORT_ADDRESS "support@fenlow.se" CACHE STRING "The support e-mail address")
configure_file(${PROJECT_SOURCE_DIR}/resources/Info.plist.in ${TIDEWICK_BUNDLE_DIR}/Contents/Info.plist @ONLY)

# The notification texts and the icon that notifications (and the desktop) show. Copied at
# configure time; CMake configures again when either file changes.
configure_file(${PROJECT_SOURCE_DIR}/resources/growl.plist ${TIDEWICK_BUNDLE_RESOURCES}/growl.plist COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/resources/tidewick.svg ${TIDEWICK_BUNDLE_RESOURCES}/tidewick.svg COPYONLY)

# The launcher the crontab's schedule line names to start the checking client inside the user's
# desktop session (resources/launch-client.sh).
configure_file(${PROJECT_SOURCE_DIR}/resources/launch-client.sh ${TIDEWICK_BUNDLE_RESOURCES}/launch-client COPYONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The names of the sixteen standard schedules, for the settings window and the "cron" alert.
configure_file(${PROJECT_SOURCE_DIR}/resources/check.plist ${TIDEWICK_BUNDLE_RESOURCES}/check.plist COPYONLY)

# The help book: one HTML page per help number (503.html ...), the task pages, index.html, the
# stylesheet and the pictures under images/, shown in Tidewick's help window. Copied at build time
# so edits show up without a new configure run.
file(GLOB_RECURSE TIDEWICK_HELP_FILES CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/resources/help
  ${PROJECT_SOURCE_DIR}/resources/help/*)
set(TIDEWICK_HELP_OUTPUTS)
foreach(name ${TIDEWICK_HELP_FILES})
  set(page ${PROJECT_SOURCE_DIR}/resources/help/${name})
  set(output ${TIDEWICK_BUNDLE_RESOURCES}/help/${name})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page} ${output}
    DEPENDS ${page} COMMENT "Copying help page ${name}" VERBATIM)
  list(APPEND TIDEWICK_HELP_OUTPUTS ${output})
endforeach()
add_custom_target(tidewick_help ALL DEPENDS ${TIDEWICK_HELP_OUTPUTS})
