# Sourced by the speech tests: a speech-dispatcher of our own in $temporal
# (which the caller made and removes): its configuration, socket and logs
# there, one output module (the generic one) whose "speech" appends each text
# it is handed to $archivo, one line each (the text's own line breaks become
# blanks when VOZ_UNA_LINEA is set), then takes $VOZ_PAUSA seconds (3 unless
# set), as a voice would. Its only voice speaks $VOZ_IDIOMA ("es" unless set:
# "en" leaves the machine without a Spanish voice). Sets $servidor_voz (the caller stops it),
# SPEECHD_ADDRESS and XDG_RUNTIME_DIR.
command -v speech-dispatcher >/dev/null || { echo "falta speech-dispatcher (scripts/setup lo instala)" >&2; exit 1; }
mkdir -p "$temporal/conf/modules" "$temporal/run" "$temporal/registro"
chmod 700 "$temporal/run"
archivo="$temporal/dicho.txt"
: >"$archivo"
cat >"$temporal/conf/speechd.conf" <<FIN
AddModule "archivo" "sd_generic" "archivo.conf"
DefaultModule archivo
DefaultLanguage "${VOZ_IDIOMA:-es}"
# The module opens an audio output at start even though it plays nothing;
# libao falls back to its null output on a machine without sound.
AudioOutputMethod "libao"
FIN
cat >"$temporal/conf/modules/archivo.conf" <<FIN
GenericExecuteSynth "printf %s '\$DATA' ${VOZ_UNA_LINEA:+| tr '[:cntrl:]' ' '} >> '$archivo'; echo >> '$archivo'; sleep ${VOZ_PAUSA:-3}"
GenericLanguage "${VOZ_IDIOMA:-es}" "${VOZ_IDIOMA:-es}" "utf-8"
AddVoice "${VOZ_IDIOMA:-es}" "MALE1" "${VOZ_IDIOMA:-es}"
FIN

zocalo="$temporal/run/speechd.sock"
XDG_RUNTIME_DIR="$temporal/run" speech-dispatcher -s -t 0 -C "$temporal/conf" -c unix_socket -S "$zocalo" \
  -L "$temporal/registro" >"$temporal/registro/salida.txt" 2>&1 &
servidor_voz=$!
for _ in $(seq 600); do  # up to a minute on a busy machine
  [ -S "$zocalo" ] && break
  sleep 0.1
done
[ -S "$zocalo" ] || { cat "$temporal/registro/"* >&2; kill "$servidor_voz"; exit 1; }
export SPEECHD_ADDRESS="unix_socket:$zocalo"
export XDG_RUNTIME_DIR="$temporal/run"
