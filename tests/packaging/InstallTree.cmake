# Installs the build into a fresh prefix, checks that the tree holds the programs, their data
# and the desktop's files, and starts the installed program there until its main window is
# drawn; then once more after moving the whole prefix elsewhere, since the program finds its
# data relative to itself.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -P InstallTree.cmake

foreach(var BUILD_DIR WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "InstallTree.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

execute_process(
    COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(expected
    bin/quilla
    bin/quillactl
    libexec/quilla/quilla-relaunch
    libexec/quilla/quilla-upgrader
    "share/quilla/QLSkins/Quilla Windows.QLS"
    "share/quilla/QLSkins/Quilla Night.QLS"
    "share/quilla/QLSkins/Quilla Windows/back_large.qls"
    share/quilla/TIPS.TXT
    share/quilla/hlpFirstTime.html
    share/quilla/face-3.bmp
    share/quilla/face3.bmp
    share/applications/org.example.Quilla.desktop
    share/metainfo/org.example.Quilla.metainfo.xml
    share/mime/packages/quilla.xml
    share/icons/hicolor/48x48/apps/quilla.png
    share/icons/hicolor/256x256/apps/quilla.png
    share/icons/hicolor/48x48/mimetypes/application-x-quilla-diary.png)
set(missing "")
foreach(path IN LISTS expected)
    if(NOT EXISTS "${prefix}/${path}")
        list(APPEND missing "${path}")
    endif()
endforeach()
if(missing)
    message(FATAL_ERROR "The installed tree lacks: ${missing}")
endif()
# Nothing of the data lies beside the installed programs.
file(GLOB data_beside_programs ${prefix}/bin/QLSkins ${prefix}/bin/*.TXT ${prefix}/bin/*.htm*
     ${prefix}/bin/*.bmp ${prefix}/bin/quilla-relaunch ${prefix}/bin/quilla-upgrader)
if(data_beside_programs)
    message(FATAL_ERROR "bin/ should hold only programs, holds: ${data_beside_programs}")
endif()

# Runs the installed program under root with a profile of its own and expects its main
# window to be drawn: without its skins it would stop with "no skin" instead.
function(start_installed root label)
    set(home ${WORK_DIR}/${label}-home)
    set(runtime ${WORK_DIR}/${label}-runtime)
    file(MAKE_DIRECTORY ${home} ${runtime})
    file(CHMOD ${runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                QT_QPA_PLATFORM=offscreen QUILLA_QUIT_WHEN_PAINTED=1
                HOME=${home} XDG_RUNTIME_DIR=${runtime}
                QUILLA_SETTINGS_FILE=${home}/Quilla.ini
                ${root}/bin/quilla
        WORKING_DIRECTORY ${home}
        TIMEOUT 60
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT result EQUAL 0 OR NOT output MATCHES "painted")
        message(FATAL_ERROR "The ${label} program did not come up (${result}):\n"
                            "${output}\n${errors}")
    endif()
endfunction()

start_installed(${prefix} installed)
file(RENAME ${prefix} ${WORK_DIR}/moved)
start_installed(${WORK_DIR}/moved moved)

# The launcher and the file type as a desktop reads them, where its tools are at hand.
find_program(MIME_DATABASE update-mime-database)
if(MIME_DATABASE)
    execute_process(COMMAND ${MIME_DATABASE} ${WORK_DIR}/moved/share/mime
                    RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
    file(READ ${WORK_DIR}/moved/share/mime/globs2 globs)
    if(NOT result EQUAL 0 OR NOT globs MATCHES "application/x-quilla-diary:\\*\\.qli")
        message(FATAL_ERROR "The diary file type does not claim *.qli:\n${globs}")
    endif()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
