-- Brolm's online highscores: the schema of the highscore database.
--
-- Load it as an administrator (server/local-server does this on the first
-- start of a private server):
--     mariadb brolm < server/schema.sql     (after CREATE DATABASE brolm)
-- then create the game's account with server/game-account.sql.
--
-- Each category has its own score table. Every score row keeps the player's
-- name, the score and the time the server received it. Rankings are read per
-- period (three-hour block, day, week, month), best score first; the period of
-- a row is stored beside its time in indexed columns, so that reading the best
-- hundred of a period reads a hundred index entries, however many rows the
-- table holds.

SET NAMES utf8mb4;

-- One row per online id handed out. The online id is 32 random hexadecimal
-- digits: a client submits scores with it, so it must not be guessable from
-- another player's.
CREATE TABLE IF NOT EXISTS players (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  online_id CHAR(32) CHARACTER SET ascii NOT NULL,
  name VARCHAR(64) NOT NULL,
  created DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  UNIQUE KEY by_online_id (online_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

-- The three score tables share one shape, made here for "novicev" and copied.
--   block3h: days since year 0 times 8 plus the three-hour block of the day
--   day:     the date
--   week:    YEARWEEK(time, 0), weeks starting on Sunday
--   month:   YYYYMM
--   submission: the client's name for one submission, so that a submission
--            sent again after a lost answer is recorded once (NULL for scores
--            sent without one)
CREATE TABLE IF NOT EXISTS novicev (
  id BIGINT UNSIGNED NOT NULL AUTO_INCREMENT PRIMARY KEY,
  player BIGINT UNSIGNED NOT NULL,
  name VARCHAR(64) NOT NULL,
  score INT NOT NULL,
  time DATETIME NOT NULL,
  submission CHAR(32) CHARACTER SET ascii NULL,
  block3h INT AS (TO_DAYS(time) * 8 + HOUR(time) DIV 3) PERSISTENT,
  day DATE AS (CAST(time AS DATE)) PERSISTENT,
  week INT AS (YEARWEEK(time, 0)) PERSISTENT,
  month INT AS (EXTRACT(YEAR_MONTH FROM time)) PERSISTENT,
  UNIQUE KEY by_submission (submission),
  KEY by_block3h (block3h, score DESC, time),
  KEY by_day (day, score DESC, time),
  KEY by_week (week, score DESC, time),
  KEY by_month (month, score DESC, time),
  CONSTRAINT novicev_player FOREIGN KEY (player) REFERENCES players (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_bin;

CREATE TABLE IF NOT EXISTS amateurv LIKE novicev;
CREATE TABLE IF NOT EXISTS professionalv LIKE novicev;

-- How many submissions each player made in the minute that began at
-- window_start (one row a player, rewritten by SUBMIT_CATEGORY).
CREATE TABLE IF NOT EXISTS submission_rate (
  player BIGINT UNSIGNED NOT NULL PRIMARY KEY,
  window_start DATETIME NOT NULL,
  submissions INT NOT NULL,
  CONSTRAINT submission_rate_player FOREIGN KEY (player) REFERENCES players (id)
) ENGINE=InnoDB;

DELIMITER //

-- The largest total one level of the game can produce, with a margin. The
-- game's rules give at most 17860 (5 persons, 12 pieces, 4 envy relations:
-- time bonus 975, inventor 1425, diplomat 2992, merchant 12468; the README's
-- highscore section shows the sums). The game holds the same number
-- (kMaxLevelTotal in src/highscores/score_limits.h); a test checks that they
-- agree.
CREATE OR REPLACE FUNCTION max_level_total() RETURNS INT DETERMINISTIC NO SQL
  RETURN 25000 //

-- How many submissions one online id may make in a minute (the game's
-- kMaxSubmissionsPerMinute).
CREATE OR REPLACE FUNCTION max_submissions_per_minute() RETURNS INT DETERMINISTIC NO SQL
  RETURN 30 //

-- A new online id for a player name, as text.
CREATE OR REPLACE FUNCTION uniqueID(p_name VARCHAR(64)) RETURNS CHAR(32)
  NOT DETERMINISTIC MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE new_id CHAR(32) DEFAULT LOWER(HEX(RANDOM_BYTES(16)));
  INSERT INTO players (online_id, name) VALUES (new_id, p_name);
  RETURN new_id;
END //

-- Records a score for an online id in the table of a category ("novicev",
-- "amateurv" or "professionalv"), stamped with the server's time. A
-- submission name already recorded in that table is ignored, so a client
-- may send a submission again when it never saw the answer. Refused, each
-- with its own message: an unknown id ('unknown online id'), more than
-- max_submissions_per_minute() calls of one id in a minute ('too many
-- submissions'), a score outside 1 .. max_level_total() ('impossible
-- score'), an unknown category ('unknown category'). Every call of a known
-- id counts towards its rate, refused ones too.
CREATE OR REPLACE PROCEDURE SUBMIT_CATEGORY(IN p_id VARCHAR(40), IN p_score INT,
                                            IN p_category VARCHAR(20), IN p_submission CHAR(32))
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  DECLARE player_id BIGINT UNSIGNED DEFAULT NULL;
  DECLARE player_name VARCHAR(64) DEFAULT NULL;
  DECLARE calls INT DEFAULT 0;
  -- The same submission twice: the first one stands.
  DECLARE CONTINUE HANDLER FOR 1062 BEGIN END;

  SELECT id, name INTO player_id, player_name FROM players WHERE online_id = p_id;
  IF player_id IS NULL THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unknown online id';
  END IF;
  -- One statement counts the call: a new minute starts at 1.
  INSERT INTO submission_rate (player, window_start, submissions)
    VALUES (player_id, NOW(), 1)
    ON DUPLICATE KEY UPDATE
      submissions = IF(window_start > NOW() - INTERVAL 1 MINUTE, submissions + 1, 1),
      window_start = IF(submissions = 1, NOW(), window_start);
  SELECT submissions INTO calls FROM submission_rate WHERE player = player_id;
  IF calls > max_submissions_per_minute() THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'too many submissions';
  END IF;
  IF p_score IS NULL OR p_score < 1 OR p_score > max_level_total() THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'impossible score';
  END IF;
  CASE p_category
    WHEN 'novicev' THEN
      INSERT INTO novicev (player, name, score, time, submission)
        VALUES (player_id, player_name, p_score, NOW(), p_submission);
    WHEN 'amateurv' THEN
      INSERT INTO amateurv (player, name, score, time, submission)
        VALUES (player_id, player_name, p_score, NOW(), p_submission);
    WHEN 'professionalv' THEN
      INSERT INTO professionalv (player, name, score, time, submission)
        VALUES (player_id, player_name, p_score, NOW(), p_submission);
    ELSE
      SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'unknown category';
  END CASE;
END //

-- Records a score for an online id in the first category's table.
CREATE OR REPLACE PROCEDURE SUBMIT(IN p_id VARCHAR(40), IN p_score INT)
  MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  CALL SUBMIT_CATEGORY(p_id, p_score, 'novicev', NULL);
END //

DELIMITER ;
