@echo off
rem Une las partes de un archivo partido con Fragmo XL y comprueba el resultado con su SHA-256.
rem Doble clic, o desde una consola en cualquier carpeta; con /q no espera una tecla al terminar.
rem Every line is ASCII but the quoted names, which cmd reads as UTF-8 once the code page is 65001: cmd of some
rem Windows versions misreads the lines of a batch file after a switch of code page that are not ASCII.
rem Ctrl+C can leave its temporary file (unir-N-N.tmp) behind: batch has no way to clean up on an interruption.
setlocal EnableExtensions DisableDelayedExpansion
set "NoDefaultCurrentDirectoryInExePath=1"
set "cp="
for /f "tokens=2 delims=:." %%c in ('chcp') do set "cp=%%c"
chcp 65001 >nul 2>&1
pushd "%~dp0"
if not exist "%~nx0" goto nofolder
set "t="
set "missing="
set "failed="
set "hashed="
set "verified="
if exist @QNAME@ goto exists
for /L %%i in (0,@GROUP@,@LAST@) do call :check %%i
if defined missing goto missing
:pick
set "t=unir-%RANDOM%-%RANDOM%.tmp"
if exist "%t%" goto pick
if "@PARTS@"=="0" goto noparts
copy /b /y @QPART0@ "%t%" >nul
if errorlevel 1 set "failed=0"
if not exist "%t%" goto notemp
if defined failed goto copyfail
for /L %%i in (1,@GROUP@,@LASTGROUP@) do if not defined failed call :append %%i
for /L %%i in (@FIRSTSINGLE@,1,@LAST@) do if not defined failed call :append1 %%i
if defined failed goto copyfail
goto joined

:noparts
type nul >"%t%"
if not exist "%t%" goto notemp

:joined
set "got="
for %%a in ("%t%") do set "got=%%~za"
if not "%got%"=="@SIZE@" goto wrongsize
if "@SIZE@"=="0" set "verified=1"
if "@SIZE@"=="0" goto rename
rem Only a certutil that is not there leaves the file unverified: one that fails or prints no hash fails the join.
set "tool="
for %%x in (certutil.exe) do set "tool=%%~$PATH:x"
if not defined tool goto nocertutil
for /f "delims=" %%h in ('certutil -hashfile "%t%" SHA256 2^>nul') do (
    set "line=%%h"
    call :hashline
)
if defined verified goto rename
if defined hashed goto damaged
>&2 echo No se ha podido comprobar el SHA-256 del archivo unido: certutil ha fallado.
goto fail

:nocertutil
>&2 echo No se ha podido comprobar el SHA-256 del archivo: no se encontro certutil.

:rename
if exist @QNAME@ goto exists
ren "%t%" @QNAME@
if exist "%t%" goto renamefail
if not exist @QNAME@ goto renamefail
set "t="
if defined verified goto verified
>&2 echo Archivo Restaurado: @QNAME@. Esta completo, pero no se ha comprobado que sea identico al original.
goto success

:verified
>&2 echo Archivo Restaurado: @QNAME@. Se ha comprobado que es identico al original.
goto success

:exists
>&2 echo Ya existe un archivo @QNAME@ en esta carpeta: no se ha tocado.
goto fail

:missing
>&2 echo No se ha unido nada.
goto fail

:nofolder
>&2 echo No se puede entrar en la carpeta de las partes.
goto fail

:notemp
>&2 echo No se puede crear un archivo temporal en esta carpeta.
goto fail

:copyfail
>&2 echo No se pudieron unir las partes a partir de @QFAILED@.
goto fail

:wrongsize
>&2 echo El archivo unido no tiene el tamano del original, @SIZE@ bytes: alguna de las partes esta incompleta o es mas larga de lo que era.
goto fail

:damaged
>&2 echo El archivo restaurado no coincide con el original: alguna de las partes esta danada.
goto fail

:renamefail
>&2 echo No se pudo dar al archivo unido el nombre @QNAME@.
goto fail

:success
popd
if defined cp chcp %cp% >nul 2>&1
if /i not "%~1"=="/q" pause
exit /b 0

:fail
if defined t if exist "%t%" del /f /q "%t%" >nul 2>&1
popd
if defined cp chcp %cp% >nul 2>&1
if /i not "%~1"=="/q" pause
exit /b 1

rem One line of certutil's output: a hash is 64 hexadecimal digits, bytes apart on older Windows.
:hashline
set "l=%line: =%"
if not defined l goto :eof
if "%l:~63,1%"=="" goto :eof
if not "%l:~64,1%"=="" goto :eof
if not "%l::=%"=="%l%" goto :eof
if not "%l:.=%"=="%l%" goto :eof
set "hashed=1"
if /i "%l%"=="@SHA256@" set "verified=1"
goto :eof

rem Part %1 and the next ones of its group: names those missing.
:check
@CHECKGROUP@goto :eof

rem Part %1 is missing.
:lack
>&2 echo Falta la parte @QPARTN@ en esta carpeta.
set "missing=1"
goto :eof

rem Part %1 and the next ones of its group, appended to the temporary file.
:append
@APPENDGROUP@if errorlevel 1 set "failed=%1"
goto :eof

rem Part %1 appended to the temporary file.
:append1
copy /b /y "%t%" + @QPARTN@ "%t%" >nul
if errorlevel 1 set "failed=%1"
goto :eof
